#pragma once

#include "platform/HttpClient.h"

#include <QNetworkAccessManager>

// HttpClient over QNetworkAccessManager.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();

    void get(const QString& url, Completion done) override;
    void post(const QString& url, const QByteArray& formBody, Completion done) override;

private:
    void finishWith(class QNetworkReply* reply, Completion done);

    QNetworkAccessManager m_manager;
};
