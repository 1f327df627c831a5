/*
 * Builds a news item from the service's JSON object; a missing "date" key reads as a null text and
 * so becomes the current time.
 */
#include "data/types/CompanyNews.h"

#include "data/types/DateHelper.h"
#include "data/types/JsonValue.h"

CompanyNews::CompanyNews(const QJsonObject& o)
    : m_id(JsonValue::toReal(o.value(QLatin1String("id"))))
    , m_text(JsonValue::toText(o.value(QLatin1String("message"))))
    , m_companyID(JsonValue::toInt(o.value(QLatin1String("zaznam_id"))))
    , m_date(DateHelper::dateFromMySQL(JsonValue::toText(o.value(QLatin1String("date"))))) {}
