#include "data/AppState.h"
#include "data/facebook/FacebookConnector.h"
#include "fakes/FakePlatform.h"
#include "platform/DesktopFacebookExtension.h"
#include "velmora_settings.h"

#include "data/service/ServiceHosts.h"
#include "fakes/GraphStandInProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QTest>
#include <memory>

using ShareStatus = FacebookExtension::ShareStatus;
using LoginStatus = FacebookExtension::LoginStatus;
// Both enums are used as test data columns, and addColumn and QFETCH need their types known to
// Qt's meta-type system.
Q_DECLARE_METATYPE(ShareStatus)
Q_DECLARE_METATYPE(LoginStatus)

// Logging in and sharing a link through the connector: over the fake extension, and over the desktop
// extension, which logs in with OAuth against the Graph stand-in and opens Facebook's web share dialog in
// the browser.
class FacebookConnectorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    // Counts how often each callback of a share ran. Counters are used instead of flags so that a
    // callback that runs twice is noticed.
    struct Calls {
        int ok = 0;
        int notOk = 0;
    };

    // Installs the fakes with the desktop extension in place of the fake one.
    void installDesktop(DesktopFacebookExtension& desktop)
    {
        // Only the Facebook entry is exchanged, so the store, the HTTP fake and the others stay in
        // place. The platform holds a plain pointer, so the caller must keep the desktop extension
        // alive for as long as the connector may use it.
        Platform platform = fake->platform();
        platform.facebook = &desktop;
        AppState::install(platform);
        // A connector created earlier would still belong to the former extension. After the reset
        // the next sharedInstance call builds one over the extension just installed.
        FacebookConnector::reset();
    }

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }
    // The fake is destroyed here and not left to the assignment in init, which would construct the
    // new fake before it destroyed the old one.
    void cleanup() { fake.reset(); }

    // Follows one login through its three steps: the login dialog, the "/me" request and the check
    // by the service. The connector counts as connected after the first step, but the service
    // hears of the token only after the second.
    void connectHandsTheTokenToTheSessionOnlyAfterMe()
    {
        FacebookConnector& connector = FacebookConnector::sharedInstance();
        int called = 0;
        connector.connect([&] { ++called; });
        // One login is expected, asking for three permissions. The extra parentheses hide the
        // commas of the inner list from the QCOMPARE macro.
        QCOMPARE(fake->facebook.loginPermissions,
                 QList<QStringList>{(QStringList{"public_profile", "user_friends", "email"})});
        QVERIFY(fake->facebook.finishLogin(LoginStatus::Succeeded, QStringLiteral("EAAtoken1")));
        QVERIFY(connector.isConnected());
        QCOMPARE(connector.token(), QStringLiteral("EAAtoken1"));
        QCOMPARE(fake->facebook.graphPaths, QStringList{QStringLiteral("/me")});
        // Nothing goes to the service before "/me" has answered.
        QVERIFY(fake->http.requests().isEmpty());
        // The successful "/me" answer is what sends the token on, as the access_token of the
        // service's login check.
        QVERIFY(fake->facebook.answerGraph(true));
        QCOMPARE(fake->http.targets(),
                 QStringList{QStringLiteral("/checkUserFacebook.2.0.0.php?access_token=EAAtoken1")});
        QCOMPARE(called, 0); // the session calls it once the service has accepted the token
    }

    void aLoginThatDoesNotSucceedEndsSilently_data()
    {
        QTest::addColumn<LoginStatus>("status");
        QTest::addColumn<bool>("graphOk");
        QTest::newRow("cancelled") << LoginStatus::Cancelled << true;
        QTest::newRow("failed") << LoginStatus::Failed << true;
        QTest::newRow("/me failed") << LoginStatus::Succeeded << false;
    }

    // In the cancelled and failed rows "/me" should never be asked. Answering it with success all
    // the same means that a connector which asked anyway would go on to the service and fail the
    // last check.
    void aLoginThatDoesNotSucceedEndsSilently()
    {
        QFETCH(LoginStatus, status);
        QFETCH(bool, graphOk);
        FacebookConnector& connector = FacebookConnector::sharedInstance();
        connector.connect([] {});
        fake->facebook.finishLogin(status);
        fake->facebook.answerGraph(graphOk);
        // The state depends on the login alone: in the "/me failed" row the connector stays
        // connected although the service was never asked.
        QCOMPARE(connector.isConnected(), status == LoginStatus::Succeeded);
        QVERIFY(fake->http.requests().isEmpty());
    }

    void aLoginOfAnEarlierRunIsKnownAtCreation()
    {
        // This has to be set before sharedInstance is called, because the connector picks up an
        // existing login while it is being created.
        fake->facebook.loggedIn = true;
        fake->facebook.token = QStringLiteral("EAAearlier");
        FacebookConnector& connector = FacebookConnector::sharedInstance();
        QVERIFY(connector.isConnected());
        QCOMPARE(connector.token(), QStringLiteral("EAAearlier"));
        connector.disconnect();
        QVERIFY(!connector.isConnected());
        // Disconnecting also logs out of the extension itself, exactly once, so the login is not
        // found again at the next creation.
        QCOMPARE(fake->facebook.logOuts, 1);
    }

    void logOutDisconnectsFacebook_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << true;
        QTest::newRow("not connected") << false;
    }

    void logOutDisconnectsFacebook()
    {
        QFETCH(bool, connected);
        fake->facebook.loggedIn = connected;
        AppState::logOut();
        // Logging out of the app passes the logout on to Facebook only when there is a login to
        // end; otherwise the extension is left alone.
        QCOMPARE(fake->facebook.logOuts, connected ? 1 : 0);
        QVERIFY(!FacebookConnector::sharedInstance().isConnected());
    }

    // The desktop login, as a person in the browser does it: the dialog address opens, the Graph host
    // approves and sends the browser back to the app's loopback port; the token then answers "/me" and is
    // kept in the secure store for the next run.
    void desktopLogsInWithOAuthAgainstTheGraphHost()
    {
        GraphStandInProcess graph(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
        QVERIFY(!graph.origin().isEmpty());
        DesktopFacebookExtension desktop(fake->urlOpener, fake->secureStore, graph.origin());
        desktop.init(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
        QVERIFY(!desktop.isLoggedIn());
        // Stays empty until the callback runs, which keeps "no answer yet" apart from each of the
        // login results.
        std::optional<LoginStatus> result;
        desktop.logIn(FacebookConnector::READ_PERMISSIONS, [&](LoginStatus status) { result = status; });
        // The address may be opened only after logIn has returned, so this check keeps the event
        // loop running until it appears.
        QTRY_COMPARE(fake->urlOpener.opened.size(), 1);
        const QUrl dialog(fake->urlOpener.opened.first());
        QCOMPARE(dialog.toString(QUrl::RemoveQuery), graph.origin() + QStringLiteral("/dialog/oauth"));
        const QUrlQuery asked(dialog);
        QCOMPARE(asked.queryItemValue(QStringLiteral("client_id")), QStringLiteral(VELMORA_FACEBOOK_APP_ID));
        // S256 is the PKCE method in which the dialog address carries a SHA-256 hash of a one-time
        // secret. The secret itself is not part of the address.
        QCOMPARE(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));

        QNetworkAccessManager browser;
        browser.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* page = browser.get(QNetworkRequest(dialog));
        // The wait also runs the event loop that serves both ends in this process, the pretended
        // browser and the extension's loopback port. A blocking wait would stop the login it is
        // waiting for.
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);
        // The reply is left to the event loop to delete, as Qt asks for network replies, because
        // its own signals may still be in progress.
        page->deleteLater();
        QCOMPARE(*result, LoginStatus::Succeeded);
        QVERIFY(desktop.accessToken().startsWith(QLatin1String("EAA")));
        // The stored token must be the very one the extension uses now, since the next run has
        // nothing else to start from.
        QCOMPARE(fake->secureStore.values.value(DesktopFacebookExtension::TOKEN_KEY), desktop.accessToken());

        std::optional<QByteArray> me;
        // A failed request is turned into the text "failed", which is not JSON. The id read below
        // would then be empty and the comparison would fail, so the test does not merely time out.
        desktop.graphRequest(QStringLiteral("/me"), [&](bool ok, const QByteArray& reply) {
            me = ok ? reply : QByteArray("failed");
        });
        QTRY_VERIFY_WITH_TIMEOUT(me.has_value(), 10000);
        QCOMPARE(QJsonDocument::fromJson(*me).object().value(QLatin1String("id")).toString(),
                 QStringLiteral("10000000000000001"));

        // The next run finds the login; a logout forgets it there too.
        DesktopFacebookExtension nextRun(fake->urlOpener, fake->secureStore, graph.origin());
        // The second extension shares only the secure store with the first. It reports the login
        // without init or logIn having been called on it, so the stored token alone is enough.
        QVERIFY(nextRun.isLoggedIn());
        nextRun.logOut();
        QVERIFY(!fake->secureStore.values.contains(DesktopFacebookExtension::TOKEN_KEY));
    }

    void desktopDialogLivesOnFacebooksSiteForTheRealGraphHost()
    {
        // For the real Graph host the dialog moves from the graph host name to www, because people
        // log in on the website. Another origin, such as the loopback address below, keeps its
        // host and port and only gets the path added.
        QCOMPARE(DesktopFacebookExtension::dialogUrl(QStringLiteral("https://graph.facebook.com")),
                 QStringLiteral("https://www.facebook.com/dialog/oauth"));
        QCOMPARE(DesktopFacebookExtension::dialogUrl(QStringLiteral("http://127.0.0.1:9000")),
                 QStringLiteral("http://127.0.0.1:9000/dialog/oauth"));
    }

    void firstUseInitialisesTheExtensionOnce()
    {
        QVERIFY(fake->facebook.initialisedWith.isEmpty());
        FacebookConnector& connector = FacebookConnector::sharedInstance();
        connector.share("A", "", "", "https://web.example/profile/index.php?h=1");
        FacebookConnector::sharedInstance().share("B", "", "", "https://web.example/profile/index.php?h=2");
        // Both calls must give the same object; a second connector would initialise the extension
        // again.
        QCOMPARE(&FacebookConnector::sharedInstance(), &connector);
        // The fake keeps a list of the app ids it was initialised with, so a repeated init would
        // show as a second entry.
        QCOMPARE(fake->facebook.initialisedWith, QStringList{QStringLiteral(VELMORA_FACEBOOK_APP_ID)});
    }

    void shareHandsTheLinkWithItsTexts()
    {
        // The arguments are title, description, image and link, in that order. All four are plain
        // strings, so a swapped pair would compile; the different values here make it visible.
        FacebookConnector::sharedInstance().share("Pekárna U Mostu", "Koblihy za 10 Kč",
                                                  "https://cdn.example/logo.png",
                                                  "https://web.example/profile/index.php?h=ab12");
        QCOMPARE(fake->facebook.shares.size(), 1);
        const FacebookExtension::LinkShare& share = fake->facebook.shares.first();
        QCOMPARE(share.title, QStringLiteral("Pekárna U Mostu"));
        QCOMPARE(share.description, QStringLiteral("Koblihy za 10 Kč"));
        QCOMPARE(share.imageUrl, QStringLiteral("https://cdn.example/logo.png"));
        QCOMPARE(share.link, QStringLiteral("https://web.example/profile/index.php?h=ab12"));
    }

    void resultCallsOneCallback_data()
    {
        QTest::addColumn<ShareStatus>("status");
        QTest::addColumn<int>("ok");
        QTest::addColumn<int>("notOk");
        QTest::newRow("succeeded") << ShareStatus::Succeeded << 1 << 0;
        QTest::newRow("failed") << ShareStatus::Failed << 0 << 1;
        // Cancelling counts as not shared, so it reaches the same callback as a failure.
        QTest::newRow("cancelled") << ShareStatus::Cancelled << 0 << 1;
    }

    void resultCallsOneCallback()
    {
        QFETCH(ShareStatus, status);
        QFETCH(int, ok);
        QFETCH(int, notOk);
        Calls calls;
        FacebookConnector::sharedInstance().share(
            "T", "M", "I", "L", [&] { ++calls.ok; }, [&] { ++calls.notOk; });
        // Nothing before the dialog ends.
        QCOMPARE(calls.ok + calls.notOk, 0);
        QVERIFY(fake->facebook.finish(status));
        QCOMPARE(calls.ok, ok);
        QCOMPARE(calls.notOk, notOk);
    }

    void missingCallbacksAreSkipped_data()
    {
        QTest::addColumn<ShareStatus>("status");
        QTest::newRow("success without its callback") << ShareStatus::Succeeded;
        QTest::newRow("failure without its callback") << ShareStatus::Failed;
    }

    void missingCallbacksAreSkipped()
    {
        QFETCH(ShareStatus, status);
        // The callback given below belongs to the outcome that does not happen. The one that would
        // be due is null, so the connector has to skip it and must not fall back to the other.
        const bool success = status == ShareStatus::Succeeded;
        int other = 0;
        // Only the callback of the other outcome is given.
        if (success)
            FacebookConnector::sharedInstance().share("T", "M", "I", "L", nullptr, [&] { ++other; });
        else
            FacebookConnector::sharedInstance().share(
                "T", "M", "I", "L", [&] { ++other; }, nullptr);
        QVERIFY(fake->facebook.finish(status));
        QCOMPARE(other, 0);
    }

    void eachShareAnswersItsOwnCallbacks()
    {
        Calls first;
        Calls second;
        FacebookConnector& connector = FacebookConnector::sharedInstance();
        connector.share(
            "T", "M", "I", "L1", [&] { ++first.ok; }, [&] { ++first.notOk; });
        connector.share(
            "T", "M", "I", "L2", [&] { ++second.ok; }, [&] { ++second.notOk; });
        // Two shares are open at once and finish in the order they were started. Cancelled
        // therefore belongs to L1 and Succeeded to L2, and neither result may reach the other
        // share's callbacks.
        QVERIFY(fake->facebook.finish(ShareStatus::Cancelled));
        QVERIFY(fake->facebook.finish(ShareStatus::Succeeded));
        QCOMPARE(first.ok, 0);
        QCOMPARE(first.notOk, 1);
        QCOMPARE(second.ok, 1);
        QCOMPARE(second.notOk, 0);
    }

    void desktopOpensTheWebShareDialog_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        // The whole link becomes the value of "u", so its own "?", "=" and "&" have to be encoded.
        // A bare "&" would cut the link off before "ref=app".
        QTest::newRow("query and ampersand")
            << "http://web.example/profile/index.php?h=9f3c&ref=app"
            << "https://www.facebook.com/sharer/sharer.php?u="
               "http%3A%2F%2Fweb.example%2Fprofile%2Findex.php%3Fh%3D9f3c%26ref%3Dapp";
        // Letters outside ASCII are encoded as their UTF-8 bytes, so "á" becomes %C3%A1 and "ž"
        // becomes %C5%BE.
        QTest::newRow("Czech letters")
            << "https://velmora.example/firma/pekárna-žižkov?h=1"
            << "https://www.facebook.com/sharer/sharer.php?u="
               "https%3A%2F%2Fvelmora.example%2Ffirma%2Fpek%C3%A1rna-%C5%BEi%C5%BEkov%3Fh%3D1";
        // The link is encoded as it stands, even where it already holds escapes: "%20" becomes
        // "%2520", and decoding once gives back the original link. The characters "_", "." and "~"
        // need no encoding.
        QTest::newRow("already encoded, unreserved kept")
            << "https://x.example/a%20b_c.d~e"
            << "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fx.example%2Fa%2520b_c.d~e";
    }

    void desktopOpensTheWebShareDialog()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        DesktopFacebookExtension desktop(fake->urlOpener, fake->secureStore, QString());
        installDesktop(desktop);
        Calls calls;
        FacebookConnector::sharedInstance().share(
            "T", "M", "I", link, [&] { ++calls.ok; }, [&] { ++calls.notOk; });
        // Only the link goes into the address; the title, message and image are left out.
        QCOMPARE(fake->urlOpener.opened, QStringList{opened});
        // Success means here that the browser took the address. The extension does not wait to
        // learn whether the person really posted the link.
        QCOMPARE(calls.ok, 1);
        QCOMPARE(calls.notOk, 0);
    }

    void desktopFailsWithoutADialog_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("attempts");
        // The last column counts attempts to open the browser. Without a browser the attempt is
        // made and fails, while a missing link or a missing init ends the share before an attempt.
        QTest::newRow("no browser") << false << true << "https://web.example/p?h=1" << 1;
        QTest::newRow("no link") << true << true << "" << 0;
        QTest::newRow("not initialised") << true << false << "https://web.example/p?h=1" << 0;
    }

    void desktopFailsWithoutADialog()
    {
        QFETCH(bool, browserOpens);
        QFETCH(bool, initialised);
        QFETCH(QString, link);
        QFETCH(int, attempts);
        fake->urlOpener.canOpen = browserOpens;
        DesktopFacebookExtension desktop(fake->urlOpener, fake->secureStore, QString());
        // The extension is used directly here, so the init that the connector would do on first
        // use has to be done by the test.
        if (initialised)
            desktop.init(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
        std::optional<ShareStatus> result;
        // The link comes second in this structure, while FacebookConnector::share takes it fourth.
        desktop.shareLink({"T", link, "I", "M"}, [&](ShareStatus status) { result = status; });
        // No event loop runs in between, so the failure must be reported before shareLink returns.
        // An empty result would mean that the callback was never called.
        QCOMPARE(result, std::optional(ShareStatus::Failed));
        QCOMPARE(fake->urlOpener.opened.size(), attempts);
    }
};

// The QCoreApplication made here provides the event loop that the waiting checks of the OAuth test
// depend on.
QTEST_GUILESS_MAIN(FacebookConnectorTest)
#include "FacebookConnector_test.moc"
