/*
 * Keeps the origins of the servers the app talks to and builds them from host texts. The build
 * settings give the first values, and a setter replaces one of them by passing its text through
 * originOf(), which parses it with hostParts() and adds a scheme where none was given. The getters
 * read the same shared record, so a change is seen by the next caller. isValidHost() uses the same
 * parser, so a text can be checked before it is set.
 */
#include "data/service/ServiceHosts.h"

#include "velmora_settings.h"

#include <cctype>
#include <optional>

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

// Built from the settings at the first use, by a getter, a setter or reset(). The static is
// initialised once even if threads race for it, but later reads and writes take no lock.
Origins& origins()
{
    static Origins current = fromSettings();
    return current;
}

// A host as given: an optional scheme, a host name, IPv4 address or bracketed IPv6 address, an optional
// port. Read by hand rather than by a regular expression, which would be compiled at every start.
struct HostParts {
    // The name and the port are views into the parsed text, so the parts must not outlive it.
    QStringView scheme; // "http", "https" or empty
    QStringView name;
    QStringView port; // one to five digits, or empty
};

// The range test comes first because the <cctype> functions are defined only for unsigned char
// values and EOF; it also keeps out letters beyond ASCII.
bool isAscii(QChar c, int (*test)(int))
{
    return c.unicode() < 128 && test(c.unicode());
}

// One label of a host name: letters and digits, with hyphens only inside. The end of the label, or -1.
qsizetype labelEnd(QStringView text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && (isAscii(text[end], std::isalnum) || text[end] == u'-'))
        ++end;
    // An empty label fails as well, which rejects "a..b" and a name that ends in a dot.
    if (end == from || text[from] == u'-' || text[end - 1] == u'-')
        return -1;
    return end;
}

// The end of the host part that starts at `from`, or -1.
qsizetype nameEnd(QStringView text, qsizetype from)
{
    // The bare loopback address is the one IPv6 form taken without brackets. Its length is fixed,
    // so a port can follow: "::1:8080" splits into "::1" and 8080.
    if (text.sliced(from).startsWith(u"::1"))
        return from + 3;
    if (from < text.size() && text[from] == u'[') {
        qsizetype end = from + 1;
        while (end < text.size() &&
               (isAscii(text[end], std::isxdigit) || text[end] == u':' || text[end] == u'.'))
            ++end;
        // Needs at least one character between the brackets and a closing one. The characters are
        // checked, the structure of the address is not.
        return end > from + 1 && end < text.size() && text[end] == u']' ? end + 1 : -1;
    }
    qsizetype end = labelEnd(text, from);
    while (end >= 0 && end < text.size() && text[end] == u'.')
        end = labelEnd(text, end + 1);
    return end;
}

std::optional<HostParts> hostParts(QStringView text)
{
    HostParts parts;
    qsizetype at = 0;
    for (QStringView scheme : {u"https", u"http"}) {
        // The "://" has to follow at once, so "https" is not taken for "http", and a host that
        // merely begins with these letters has no scheme. The comparison is case-sensitive.
        if (text.startsWith(scheme) && text.sliced(scheme.size()).startsWith(u"://")) {
            parts.scheme = scheme;
            at = scheme.size() + 3;
            break;
        }
    }
    const qsizetype end = nameEnd(text, at);
    if (end < 0)
        return std::nullopt;
    parts.name = text.sliced(at, end - at);
    at = end;
    if (at < text.size() && text[at] == u':') {
        qsizetype digits = at + 1;
        while (digits < text.size() && isAscii(text[digits], std::isdigit))
            ++digits;
        // A colon needs one to five digits after it; the limit also keeps the later toInt() from
        // overflowing.
        if (digits == at + 1 || digits - at - 1 > 5)
            return std::nullopt;
        parts.port = text.sliced(at + 1, digits - at - 1);
        at = digits;
    }
    // One closing slash is accepted and dropped. Anything after it, such as a path, makes the
    // whole text invalid.
    if (at < text.size() && text[at] == u'/')
        ++at;
    if (at != text.size())
        return std::nullopt;
    return parts;
}

bool isLoopback(const QString& host)
{
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || host == QLatin1String("[::1]")
        || host.startsWith(QLatin1String("127."));
}

} // namespace

bool ServiceHosts::isValidHost(const QString& host)
{
    const std::optional<HostParts> parts = hostParts(QStringView(host).trimmed());
    // Five digits can still be too many: 70000 parses but is no port.
    return parts && (parts->port.isEmpty() || parts->port.toInt() <= 65535);
}

QString ServiceHosts::originOf(const QString& host, const QString& defaultScheme)
{
    const std::optional<HostParts> parts = hostParts(QStringView(host).trimmed());
    if (!parts)
        return {};
    QString name = parts->name.toString();
    // In an address the brackets are required, to tell the colons of the host from the one before
    // the port.
    if (name == QLatin1String("::1"))
        name = QStringLiteral("[::1]");
    QString chosen = parts->scheme.toString();
    // A loopback host gets plain http unless its text names a scheme: with https as the default,
    // "localhost:8080" still becomes http on port 8080.
    if (chosen.isEmpty())
        chosen = isLoopback(name) ? QStringLiteral("http") : defaultScheme;
    QString origin = chosen + QStringLiteral("://") + name;
    if (!parts->port.isEmpty())
        origin += QLatin1Char(':') + parts->port.toString();
    return origin;
}

QString ServiceHosts::service() { return origins().service; }
QString ServiceHosts::web() { return origins().web; }
QString ServiceHosts::maps() { return origins().maps; }
QString ServiceHosts::mapsSite() { return origins().mapsSite; }
QString ServiceHosts::analytics() { return origins().analytics; }
QString ServiceHosts::pushGateway() { return origins().pushGateway; }
QString ServiceHosts::graph() { return origins().graph; }

// A text that does not parse leaves an empty origin, not the former one; the same holds for the
// other setters.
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
    // Replaces all the origins together, so every host set at run time is dropped.
    origins() = fromSettings();
}
