/*
 * Keeps one Company object per id for the whole process and hands out raw pointers to it. Lists go
 * in through feed; the lookups read the same map, and those built on getCompany also request an
 * absent company through AppState. Pointers handed out stay owned here and dangle after clear.
 */
#include "data/CompanyDataContainer.h"

#include "data/AppState.h"
#include "data/types/Company.h"
#include "data/types/JsonValue.h"

#include <cmath>

CompanyDataContainer& CompanyDataContainer::defaultInstance()
{
    static CompanyDataContainer container;
    return container;
}

// Defined here, where Company is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete.
CompanyDataContainer::~CompanyDataContainer() = default;

QList<Company*> CompanyDataContainer::feed(const QJsonArray& list)
{
    QList<Company*> records;
    if (list.isEmpty())
        return records;
    for (const QJsonValue& element : list) {
        const QJsonObject o = element.toObject();
        const QJsonValue id = o.value(QLatin1String("id"));
        if (!JsonValue::isPresent(id) || std::isnan(JsonValue::toReal(id)))
            continue;
        // A new id gets an empty slot here, so a null pointer means first sight. An id listed
        // twice, say 7 and 7, creates the record, then updates it, and the result holds the same
        // pointer twice.
        std::unique_ptr<Company>& held = m_companies[JsonValue::toInt(id)];
        if (held)
            held->update(o);
        else
            held = std::make_unique<Company>(o);
        records.append(held.get());
    }
    m_fed = true;
    return records;
}

Company* CompanyDataContainer::getCompany(int idCompany)
{
    const auto found = m_companies.find(idCompany);
    if (found != m_companies.end())
        return found->second.get();
    AppState::loadMissingDetail(idCompany);
    return nullptr;
}

Company* CompanyDataContainer::find(int idCompany) const
{
    const auto found = m_companies.find(idCompany);
    return found != m_companies.end() ? found->second.get() : nullptr;
}

Company* CompanyDataContainer::getSelectedCompany()
{
    return getCompany(AppState::getSelectedDetail());
}

QList<Company*> CompanyDataContainer::getAll() const
{
    QList<Company*> all;
    all.reserve(qsizetype(m_companies.size()));
    for (const auto& [id, company] : m_companies)
        all.append(company.get());
    return all;
}

QList<Company*> CompanyDataContainer::getMyCompanies()
{
    QList<Company*> mine;
    for (int id : AppState::getUserCompanyIDs()) {
        if (Company* company = getCompany(id))
            mine.append(company);
    }
    return mine;
}

QList<Company*> CompanyDataContainer::getFavoritesCompanies()
{
    QList<Company*> followed;
    // A null is appended too, so positions keep matching the favourites.
    for (int id : AppState::getFavorites())
        followed.append(getCompany(id));
    return followed;
}

void CompanyDataContainer::clear()
{
    m_companies.clear();
    m_fed = false;
}
