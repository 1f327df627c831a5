#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The outcome of one request: it completed with a reply (its status and body), or it failed with an I/O
// error. Requests whose reply nobody reads tell only these two apart; the loaders of lists also judge the
// status (ReplyReader), so that an error page never replaces what the user has.
struct HttpResult {
    bool completed = false;
    QByteArray body; // the reply body as it came, when completed
    QString error;   // what went wrong when not completed
    int status = 0;  // the HTTP status when completed

    // The body as text (the service writes UTF-8), for a caller that wants text rather than bytes.
    QString text() const { return QString::fromUtf8(body); }
};

// HTTP GET and form POST. `url` is a whole address whose path and query are already percent-encoded; an
// implementation sends it byte for byte. The completion runs later, on the main thread, exactly once.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~HttpClient() = default;
    virtual void get(const QString& url, Completion done) = 0;
    virtual void post(const QString& url, const QByteArray& formBody, Completion done) = 0;
};
