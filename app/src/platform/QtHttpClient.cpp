#include "platform/QtHttpClient.h"

#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

Q_LOGGING_CATEGORY(lcHttp, "velmora.http")

QtHttpClient::QtHttpClient(int transferTimeoutMs)
    : m_transferTimeoutMs(transferTimeoutMs)
{
}

// The address is already encoded by the request builder; StrictMode keeps its bytes as they are.
QNetworkRequest QtHttpClient::requestFor(const QString& url) const
{
    QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_transferTimeoutMs);
    return request;
}

void QtHttpClient::get(const QString& url, Completion done)
{
    finishWith(m_manager.get(requestFor(url)), std::move(done));
}

void QtHttpClient::post(const QString& url, const QByteArray& formBody, Completion done)
{
    QNetworkRequest request = requestFor(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    finishWith(m_manager.post(request, formBody), std::move(done));
}

void QtHttpClient::finishWith(QNetworkReply* reply, Completion done)
{
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
        reply->deleteLater();
        HttpResult result;
        const auto error = reply->error();
        // An HTTP error status still is a completed request: its body is the reply. Only transport
        // failures count as I/O errors.
        const bool transportFailed = error != QNetworkReply::NoError &&
                                     reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isNull();
        if (transportFailed) {
            // Qt's own error text quotes the whole address, query and tokens included; the error's name
            // says enough and is safe to log.
            result.error =
                QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
            qCDebug(lcHttp) << "request failed:" << reply->url().path() << result.error;
        } else {
            result.completed = true;
            result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result.body = reply->readAll();
        }
        if (done)
            done(result);
    });
}
