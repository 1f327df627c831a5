/*
 * Logs in to Facebook through the browser, sends Graph requests with the resulting token and opens
 * the web share dialog. init has to come first with a non-empty application id; until then logIn
 * and shareLink report a failure. A login is one OAuth flow object, whose grant puts the token
 * into m_token and into the secure store, where the constructor of the next run reads it back.
 * Callers learn the outcome through callbacks, which may be left empty.
 */
#include "platform/DesktopFacebookExtension.h"

#include "platform/SecureStore.h"
#include "platform/UrlOpener.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcFacebook, "velmora.platform.facebook")

namespace {

QByteArray pkceVerifier()
{
    // 32 bytes make 43 base64 characters without padding, the shortest verifier PKCE allows.
    // fillRange counts in 32-bit words, hence 32 / 4 = 8.
    QByteArray random(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    return random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

DesktopFacebookExtension::DesktopFacebookExtension(UrlOpener& urlOpener, SecureStore& secureStore,
                                                   QString graphOrigin)
    : m_urlOpener(urlOpener)
    , m_secureStore(secureStore)
    , m_graphOrigin(std::move(graphOrigin))
    , m_network(new QNetworkAccessManager(this))
{
    // Read at once, so the login of an earlier run is known before anyone asks.
    m_secureStore.read(TOKEN_KEY, [self = QPointer(this)](SecureStore::Status status, const QString& value) {
        // The answer may come after this object is gone, or after a new login has already set a
        // token; the newer token then stays.
        if (self && status == SecureStore::Status::Ok && self->m_token.isEmpty())
            self->m_token = value;
    });
}

DesktopFacebookExtension::~DesktopFacebookExtension() = default;

void DesktopFacebookExtension::init(const QString& appId)
{
    m_appId = appId;
    // An empty id also switches Facebook off again after an earlier init with a real one.
    m_initialised = !appId.isEmpty();
    if (!m_initialised)
        qCWarning(lcFacebook) << "no Facebook application id; Facebook is off";
}

// A '&' inside the link becomes %26, for example; left bare it would end the parameter and cut the
// link short.
QString DesktopFacebookExtension::sharerUrl(const QString& link)
{
    // UTF-8, everything but the unreserved characters encoded, so the link arrives whole as one value.
    return SHARER_URL + QString::fromLatin1(QUrl::toPercentEncoding(link));
}

QString DesktopFacebookExtension::dialogUrl(const QString& graphOrigin)
{
    // The comparison is exact, so the origin has to come without a trailing slash.
    if (graphOrigin == QLatin1String("https://graph.facebook.com"))
        return QStringLiteral("https://www.facebook.com/dialog/oauth");
    return graphOrigin + QStringLiteral("/dialog/oauth");
}

void DesktopFacebookExtension::shareLink(const LinkShare& share, ShareFinished finished)
{
    // Stays false on each path but the one where the browser took the dialog, so a single callback
    // at the end, made before this method returns, covers all the outcomes.
    bool opened = false;
    if (!m_initialised)
        qCWarning(lcFacebook) << "share before init";
    else if (share.link.isEmpty())
        qCInfo(lcFacebook) << "share without a link";
    else if (!(opened = m_urlOpener.open(sharerUrl(share.link))))
        qCInfo(lcFacebook) << "no browser took the share dialog";
    if (finished)
        finished(opened ? ShareStatus::Succeeded : ShareStatus::Failed);
}

void DesktopFacebookExtension::logIn(const QStringList& readPermissions, LoginFinished finished)
{
    if (!m_initialised) {
        qCWarning(lcFacebook) << "login before init";
        if (finished)
            finished(LoginStatus::Failed);
        return;
    }
    // One dialog at a time: a new login replaces one the user left open.
    if (m_flow)
        m_flow->deleteLater();
    auto* flow = new QOAuth2AuthorizationCodeFlow(m_network, this);
    // A QPointer, so it becomes null by itself once the flow is deleted; the handlers below need
    // not reset it.
    m_flow = flow;
    flow->setAuthorizationUrl(QUrl(dialogUrl(m_graphOrigin)));
    flow->setAccessTokenUrl(QUrl(m_graphOrigin + QStringLiteral("/oauth/access_token")));
    flow->setClientIdentifier(m_appId);
    flow->setScope(readPermissions.join(QLatin1Char(',')));
    // Port 0 lets the system pick a free one. The handler is a child of the flow, so its listening
    // port closes with it.
    auto* replyHandler = new QOAuthHttpServerReplyHandler(QHostAddress::LocalHost, 0, flow);
    replyHandler->setCallbackText(QStringLiteral("Velmora: přihlášeno, můžete se vrátit do aplikace. / "
                                                 "Logged in, you can return to the app."));
    flow->setReplyHandler(replyHandler);
    // PKCE stands in for the client secret, which a desktop or phone app cannot keep.
    const QByteArray verifier = pkceVerifier();
    const QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // The challenge goes out with the browser's request, the verifier only with the later token
    // request. The server hashes the verifier and compares, so an authorization code alone does
    // not bring a token. Both are captured by value because the stages run after logIn has
    // returned.
    flow->setModifyParametersFunction([verifier, challenge](QAbstractOAuth::Stage stage,
                                                            QMultiMap<QString, QVariant>* parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->insert(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
        }
    });
    // Without a browser no answer can ever come back, so the flow ends here with a failure.
    connect(flow, &QAbstractOAuth::authorizeWithBrowser, this, [this, flow, finished](const QUrl& url) {
        if (!m_urlOpener.open(url.toString(QUrl::FullyEncoded))) {
            qCInfo(lcFacebook) << "no browser took the login dialog";
            flow->deleteLater();
            if (finished)
                finished(LoginStatus::Failed);
        }
    });
    connect(flow, &QAbstractOAuth::granted, this, [this, flow, finished] {
        // Set before the write, so the user is logged in for this run even when the store cannot
        // keep the token.
        m_token = flow->token();
        m_secureStore.write(TOKEN_KEY, m_token, [](SecureStore::Status status) {
            if (status != SecureStore::Status::Ok)
                qCInfo(lcFacebook) << "the Facebook login is not kept for the next run";
        });
        // deleteLater, because the flow is still emitting this signal.
        flow->deleteLater();
        if (finished)
            finished(LoginStatus::Succeeded);
    });
    connect(flow, &QAbstractOAuth2::error, this, [flow, finished](const QString& error, const QString&, const QUrl&) {
        // "access_denied" is the user's own no.
        qCInfo(lcFacebook) << "login ended:" << error;
        flow->deleteLater();
        if (finished)
            finished(error == QLatin1String("access_denied") ? LoginStatus::Cancelled : LoginStatus::Failed);
    });
    // Comes last: it starts the flow, which asks for the browser through the signal connected
    // above.
    flow->grant();
}

void DesktopFacebookExtension::graphRequest(const QString& path, GraphFinished finished)
{
    QUrl url(m_graphOrigin + path);
    // Starts from the path's own query, so parameters already in it are kept.
    QUrlQuery query(url);
    // Only a bare "/me" gets the default fields; "/me?fields=id" does not match and keeps its own.
    if (path == QLatin1String("/me"))
        query.addQueryItem(QStringLiteral("fields"), QStringLiteral("id,name,email"));
    // QUrlQuery leaves a '+' as it is, which servers commonly read as a space; encoded beforehand
    // it travels as %2B.
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(m_token)));
    url.setQuery(query);
    QNetworkReply* reply = m_network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [reply, finished] {
        reply->deleteLater();
        const bool ok = reply->error() == QNetworkReply::NoError;
        // The status alone is logged, since Qt's error text can quote the URL and with it the
        // token. It is 0 when no HTTP answer came.
        if (!ok)
            qCInfo(lcFacebook) << "Graph request failed with HTTP"
                               << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A failed request passes an empty body, also when the server sent an explanation.
        if (finished)
            finished(ok, ok ? reply->readAll() : QByteArray());
    });
}

void DesktopFacebookExtension::logOut()
{
    m_token.clear();
    // An open login goes as well, or a later grant would log the user in again.
    if (m_flow)
        m_flow->deleteLater();
    m_secureStore.remove(TOKEN_KEY, [](SecureStore::Status) {});
}
