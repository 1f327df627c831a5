/*
 * Collects key-value pairs in call order and joins them only when asked, as a request target or a
 * form body. Both go through the same joining step, which encodes the values, so callers add raw
 * text; an already encoded value would be encoded twice.
 */
#include "data/service/ServiceRequest.h"

#include <QLocale>
#include <QUrl>

#include <cmath>

ServiceRequest::ServiceRequest(QString path, Form form)
    : m_path(std::move(path))
    , m_form(form)
{
}

ServiceRequest ServiceRequest::query(QString path)
{
    return ServiceRequest(std::move(path), Form::Query);
}

ServiceRequest ServiceRequest::pathForm(QString path)
{
    return ServiceRequest(std::move(path), Form::Path);
}

// Repeated keys are kept, so `favs[]` can be added once per item.
ServiceRequest& ServiceRequest::add(const QString& key, const QString& value)
{
    m_pairs.append({key, value});
    return *this;
}

ServiceRequest& ServiceRequest::add(const QString& key, double value)
{
    return add(key, numberText(value));
}

QString ServiceRequest::numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // Phone and registration numbers may arrive as numbers too, so they keep their digits ("420000000",
    // not "4.2e+08"); only very small and very large values take an exponent.
    const double magnitude = std::abs(value);
    // The lower bound is inclusive: 0.000001 is written out, while 1e21 already takes an exponent.
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    return QString::number(value, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QString ServiceRequest::encode(const QString& value)
{
    // toPercentEncoding leaves exactly the unreserved set alone.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ServiceRequest::joinedPairs() const
{
    QString joined;
    for (const auto& [key, value] : m_pairs) {
        if (!joined.isEmpty())
            joined += QLatin1Char('&');
        // Only the value is encoded: `favs[]` with "a&b" gives "favs[]=a%26b".
        joined += key + QLatin1Char('=') + encode(value);
    }
    return joined;
}

QString ServiceRequest::target() const
{
    // No separator is put in here, so the path must end with its own slash.
    if (m_form == Form::Path)
        return m_path + joinedPairs();
    if (m_pairs.isEmpty())
        return m_path;
    return m_path + QLatin1Char('?') + joinedPairs();
}

QByteArray ServiceRequest::formBody() const
{
    return joinedPairs().toLatin1();
}
