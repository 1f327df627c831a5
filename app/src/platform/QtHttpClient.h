/*
 * Sends GET and form POST requests through one shared QNetworkAccessManager, with finishWith as
 * the common end of both.
 */
#pragma once

#include "platform/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

// HttpClient over QNetworkAccessManager. A request that transfers nothing for `transferTimeoutMs` fails.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(int transferTimeoutMs);

    void get(const QString& url, Completion done) override;
    void post(const QString& url, const QByteArray& formBody, Completion done) override;

private:
    // Frees the reply through deleteLater once it has finished, so callers must not keep it.
    void finishWith(class QNetworkReply* reply, Completion done);

    QNetworkRequest requestFor(const QString& url) const;

    int m_transferTimeoutMs;
    QNetworkAccessManager m_manager;
};
