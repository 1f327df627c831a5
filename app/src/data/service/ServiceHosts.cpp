#include "data/service/ServiceHosts.h"

#include "velmora_settings.h"

#include <QRegularExpression>

namespace {

struct Origins {
    QString service;
    QString web;
    QString maps;
    QString mapsSite;
    QString analytics;
    QString pushGateway;
    QString graph;
};

QString scheme()
{
    return QStringLiteral(VELMORA_SERVICE_SCHEME);
}

Origins fromSettings()
{
    return {
        ServiceHosts::originOf(QStringLiteral(VELMORA_SERVICE_HOST), scheme()),
        ServiceHosts::originOf(QStringLiteral(VELMORA_WEB_HOST), scheme()),
        ServiceHosts::originOf(QStringLiteral(VELMORA_MAPS_HOST), QStringLiteral("https")),
        ServiceHosts::originOf(QStringLiteral(VELMORA_MAPS_SITE_HOST), QStringLiteral("https")),
        ServiceHosts::originOf(QStringLiteral(VELMORA_ANALYTICS_HOST), scheme()),
        ServiceHosts::originOf(QStringLiteral(VELMORA_PUSH_GATEWAY), scheme()),
        ServiceHosts::originOf(QStringLiteral(VELMORA_FACEBOOK_GRAPH_HOST), QStringLiteral("https")),
    };
}

Origins& origins()
{
    static Origins current = fromSettings();
    return current;
}

const QRegularExpression& hostPattern()
{
    // Optional scheme, a host name, IPv4 address or bracketed IPv6 address, an optional port.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(https?)://)?((?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*|\[[0-9A-Fa-f:.]+\]|::1)(?::([0-9]{1,5}))?/?$)"));
    return pattern;
}

bool isLoopback(const QString& host)
{
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || host == QLatin1String("[::1]")
        || host.startsWith(QLatin1String("127."));
}

} // namespace

bool ServiceHosts::isValidHost(const QString& host)
{
    const auto match = hostPattern().match(host.trimmed());
    return match.hasMatch() && (match.captured(3).isEmpty() || match.captured(3).toInt() <= 65535);
}

QString ServiceHosts::originOf(const QString& host, const QString& defaultScheme)
{
    const auto match = hostPattern().match(host.trimmed());
    if (!match.hasMatch())
        return {};
    QString name = match.captured(2);
    if (name == QLatin1String("::1"))
        name = QStringLiteral("[::1]");
    QString chosen = match.captured(1);
    if (chosen.isEmpty())
        chosen = isLoopback(name) ? QStringLiteral("http") : defaultScheme;
    QString origin = chosen + QStringLiteral("://") + name;
    if (!match.captured(3).isEmpty())
        origin += QLatin1Char(':') + match.captured(3);
    return origin;
}

QString ServiceHosts::service() { return origins().service; }
QString ServiceHosts::web() { return origins().web; }
QString ServiceHosts::maps() { return origins().maps; }
QString ServiceHosts::mapsSite() { return origins().mapsSite; }
QString ServiceHosts::analytics() { return origins().analytics; }
QString ServiceHosts::pushGateway() { return origins().pushGateway; }
QString ServiceHosts::graph() { return origins().graph; }

void ServiceHosts::setService(const QString& host) { origins().service = originOf(host, scheme()); }
void ServiceHosts::setWeb(const QString& host) { origins().web = originOf(host, scheme()); }
void ServiceHosts::setMaps(const QString& host) { origins().maps = originOf(host, QStringLiteral("https")); }
void ServiceHosts::setMapsSite(const QString& host)
{
    origins().mapsSite = originOf(host, QStringLiteral("https"));
}
void ServiceHosts::setAnalytics(const QString& host) { origins().analytics = originOf(host, scheme()); }
void ServiceHosts::setPushGateway(const QString& host) { origins().pushGateway = originOf(host, scheme()); }
void ServiceHosts::setGraph(const QString& host) { origins().graph = originOf(host, QStringLiteral("https")); }

void ServiceHosts::reset()
{
    origins() = fromSettings();
}
