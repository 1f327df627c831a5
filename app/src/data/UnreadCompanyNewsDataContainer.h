#pragma once

#include "data/types/CompanyNews.h"

#include <QJsonValue>
#include <QList>
#include <QMap>

// The device's unread company news, by news id. Each load replaces them completely.
class UnreadCompanyNewsDataContainer {
public:
    static UnreadCompanyNewsDataContainer& defaultInstance();

    UnreadCompanyNewsDataContainer(const UnreadCompanyNewsDataContainer&) = delete;
    UnreadCompanyNewsDataContainer& operator=(const UnreadCompanyNewsDataContainer&) = delete;

    // Replaces the content with the news of `list` (the service's array of news objects). Elements that
    // are not objects with a numeric `id`, or have no text, are skipped; a company's repeated text is kept
    // once, the first time.
    void feed(const QJsonValue& list);
    // Every held news item, in no particular order that callers may rely on.
    QList<CompanyNews> getAll() const { return m_news.values(); }
    int size() const { return int(m_news.size()); }
    void clear() { m_news.clear(); }

private:
    UnreadCompanyNewsDataContainer() = default;

    QMap<double, CompanyNews> m_news;
};
