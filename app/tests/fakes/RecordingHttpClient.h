#pragma once

#include "platform/HttpClient.h"

#include <QList>
#include <QString>
#include <optional>

// An HttpClient that records every request and answers from a script. Requests wait until the test
// delivers them (deliver(), deliverAll()), so the order of replies is the test's to choose. A scripted
// answer matches a request whose address contains its pattern; the first match is used and consumed,
// unless it was scripted as sticky.
class RecordingHttpClient final : public HttpClient {
public:
    struct Request {
        QString method; // "GET" or "POST"
        QString url;    // the whole address as sent
        QString target; // path and query: the address without scheme and host
        QByteArray body;
    };

    // A reply body as a test writes it: text (sent as UTF-8, as the service does) or bytes.
    struct Body {
        Body() = default;
        Body(const char* text) : bytes(text) {}
        Body(const QString& text) : bytes(text.toUtf8()) {}
        Body(QByteArray bytes) : bytes(std::move(bytes)) {}
        QByteArray bytes;
    };

    void get(const QString& url, Completion done) override;
    void post(const QString& url, const QByteArray& formBody, Completion done) override;

    void replyTo(const QString& pattern, const Body& body, bool sticky = false);
    // A reply with another status than 200.
    void replyWithStatus(const QString& pattern, int status, const Body& body, bool sticky = false);
    void failOn(const QString& pattern, const QString& error = QStringLiteral("Connection refused"),
                bool sticky = false);

    // Every request ever sent, in order.
    const QList<Request>& requests() const { return m_requests; }
    QStringList targets() const;
    int pendingCount() const { return int(m_pending.size()); }
    // The targets of the requests still waiting, oldest first (their index is the one respond() takes).
    QStringList pendingTargets() const;

    // Answers the oldest waiting request that has a scripted answer; false when none has.
    bool deliver();
    // Answers every waiting request that has a scripted answer, including ones sent while answering.
    int deliverAll();
    // Answers the waiting request `index` (0: the oldest) with a reply or an I/O error, script or not.
    void respond(int index, const Body& body, int status = 200);
    void fail(int index, const QString& error = QStringLiteral("Connection refused"));
    // Answers the oldest waiting request whose target starts with `target`: with `reply`, or an I/O error
    // when there is none. False when no such request waits.
    bool respondToOldest(const QString& target, const std::optional<QString>& reply);

    void clear();

private:
    struct Script {
        QString pattern;
        HttpResult result;
        bool sticky;
    };
    struct Pending {
        Request request;
        Completion done;
    };

    void record(Request request, Completion done);
    int scriptFor(const QString& url) const;
    void complete(int pendingIndex, const HttpResult& result);

    QList<Request> m_requests;
    QList<Pending> m_pending;
    QList<Script> m_scripts;
};
