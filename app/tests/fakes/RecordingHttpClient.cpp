/*
 * Stores outgoing requests instead of sending them and completes them when a test asks. get() and
 * post() both go through record(), which puts the request in a permanent log and in a waiting list
 * together with its callback. Scripts are looked up at delivery and not at sending, so a test may
 * add one while the request already waits. Scripted, direct and failing answers end in complete(),
 * which takes the entry off the waiting list.
 */
#include "fakes/RecordingHttpClient.h"

#include <QUrl>

void RecordingHttpClient::get(const QString& url, Completion done)
{
    record({QStringLiteral("GET"), url, {}, {}}, std::move(done));
}

void RecordingHttpClient::post(const QString& url, const QByteArray& formBody, Completion done)
{
    record({QStringLiteral("POST"), url, {}, formBody}, std::move(done));
}

void RecordingHttpClient::record(Request request, Completion done)
{
    // The target is everything after "scheme://host[:port]".
    const qsizetype hostStart = request.url.indexOf(QLatin1String("://"));
    const qsizetype pathStart = hostStart < 0 ? 0 : request.url.indexOf(QLatin1Char('/'), hostStart + 3);
    request.target = pathStart < 0 ? QStringLiteral("/") : request.url.mid(pathStart);
    m_requests.append(request);
    m_pending.append({request, std::move(done)});
}

QStringList RecordingHttpClient::targets() const
{
    QStringList list;
    for (const Request& request : m_requests)
        list.append(request.target);
    return list;
}

QStringList RecordingHttpClient::pendingTargets() const
{
    QStringList list;
    for (const Pending& pending : m_pending)
        list.append(pending.request.target);
    return list;
}

void RecordingHttpClient::replyTo(const QString& pattern, const Body& body, bool sticky)
{
    replyWithStatus(pattern, 200, body, sticky);
}

void RecordingHttpClient::replyWithStatus(const QString& pattern, int status, const Body& body, bool sticky)
{
    m_scripts.append({pattern, HttpResult{true, body.bytes, {}, status}, sticky});
}

void RecordingHttpClient::failOn(const QString& pattern, const QString& error, bool sticky)
{
    m_scripts.append({pattern, HttpResult{false, {}, error}, sticky});
}

int RecordingHttpClient::scriptFor(const QString& url) const
{
    for (int i = 0; i < m_scripts.size(); ++i) {
        if (url.contains(m_scripts[i].pattern))
            return i;
    }
    return -1;
}

bool RecordingHttpClient::deliver()
{
    for (int i = 0; i < m_pending.size(); ++i) {
        const int script = scriptFor(m_pending[i].request.url);
        if (script < 0)
            continue;
        // Copied because a script that is not sticky is removed before the callback runs, and the
        // callback may add scripts itself.
        const HttpResult result = m_scripts[script].result;
        if (!m_scripts[script].sticky)
            m_scripts.removeAt(script);
        complete(i, result);
        return true;
    }
    return false;
}

int RecordingHttpClient::deliverAll()
{
    int count = 0;
    // A sticky script keeps this loop going for as long as its callbacks send another matching
    // request.
    while (deliver())
        ++count;
    return count;
}

void RecordingHttpClient::respond(int index, const Body& body, int status)
{
    complete(index, HttpResult{true, body.bytes, {}, status});
}

void RecordingHttpClient::fail(int index, const QString& error)
{
    complete(index, HttpResult{false, {}, error});
}

void RecordingHttpClient::complete(int pendingIndex, const HttpResult& result)
{
    // Off the list before the callback runs, so requests sent from inside it are appended without
    // disturbing this entry.
    Pending pending = m_pending.takeAt(pendingIndex);
    if (pending.done)
        pending.done(result);
}

void RecordingHttpClient::clear()
{
    m_requests.clear();
    m_pending.clear();
    m_scripts.clear();
}

bool RecordingHttpClient::respondToOldest(const QString& target, const std::optional<QString>& reply)
{
    // Built in the order of m_pending, so an index here is valid for respond() and fail().
    const QStringList waiting = pendingTargets();
    for (int i = 0; i < waiting.size(); ++i) {
        if (!waiting[i].startsWith(target))
            continue;
        if (reply)
            respond(i, *reply);
        else
            fail(i);
        return true;
    }
    return false;
}
