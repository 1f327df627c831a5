#pragma once

#include <QJsonArray>
#include <QList>
#include <map>
#include <memory>

class Company;

// Every company seen in the session, by id. Records are updated in place when a company arrives again, so
// every screen holding one sees the change; nothing is removed during a session.
class CompanyDataContainer {
public:
    static CompanyDataContainer& defaultInstance();

    CompanyDataContainer(const CompanyDataContainer&) = delete;
    CompanyDataContainer& operator=(const CompanyDataContainer&) = delete;

    // Updates the held record of each company object, or makes one; elements without a numeric `id` are
    // skipped. Gives the records fed, in list order.
    QList<Company*> feed(const QJsonArray& list);
    // False until a non-empty list has been fed.
    bool fed() const { return m_fed; }
    // The held record, or nullptr; an id not held yet starts loading that company.
    Company* getCompany(int idCompany);
    // The held record, or nullptr; loads nothing (for callers that load with their own callbacks).
    Company* find(int idCompany) const;
    Company* getSelectedCompany();
    // Every held record, by ascending id (callers sort).
    QList<Company*> getAll() const;
    // The held records of the logged-in user's companies; the others are left out and start loading.
    QList<Company*> getMyCompanies();
    // One place per followed company, in followed order: its record, or nullptr while it is loading.
    QList<Company*> getFavoritesCompanies();
    // Forgets every record (AppState::reset).
    void clear();

private:
    CompanyDataContainer() = default;
    ~CompanyDataContainer();

    std::map<int, std::unique_ptr<Company>> m_companies;
    bool m_fed = false;
};
