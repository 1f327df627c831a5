/*
 * Rebuilds the map of unread news from a service reply, filtering out unusable and repeated items
 * on the way.
 */
#include "data/UnreadCompanyNewsDataContainer.h"

#include "data/types/JsonValue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

UnreadCompanyNewsDataContainer& UnreadCompanyNewsDataContainer::defaultInstance()
{
    static UnreadCompanyNewsDataContainer instance;
    return instance;
}

void UnreadCompanyNewsDataContainer::feed(const QJsonValue& list)
{
    // Cleared before parsing: a value that is not an array gives an empty list and so leaves no
    // news.
    m_news.clear();
    for (const QJsonValue& element : list.toArray()) {
        const QJsonObject o = element.toObject();
        if (!JsonValue::isPresent(o.value(QLatin1String("id"))))
            continue;
        const CompanyNews news(o);
        // An id that is not a number cannot key the map.
        if (std::isnan(news.id()) || news.text().isEmpty())
            continue;
        // The news id plays no part here: if ids 7 and 9 carry the same company and text,
        // whichever comes first in the list stays.
        const bool repeated = std::any_of(m_news.cbegin(), m_news.cend(), [&news](const CompanyNews& kept) {
            return kept.companyID() == news.companyID() && kept.text() == news.text();
        });
        // A later item with an id already held but a different text replaces the earlier one.
        if (!repeated)
            m_news.insert(news.id(), news);
    }
}
