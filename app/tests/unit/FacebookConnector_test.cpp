#include "data/AppState.h"
#include "fakes/FakePlatform.h"
#include "platform/DesktopFacebookExtension.h"
#include "utils/facebook/FacebookConnector.h"
#include "velmora_settings.h"

#include <QTest>
#include <memory>

using ShareStatus = FacebookExtension::ShareStatus;
Q_DECLARE_METATYPE(ShareStatus)

// Sharing a link through the connector: over the fake extension, and over the desktop extension that opens
// Facebook's web share dialog in the browser.
class FacebookConnectorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;

    struct Calls {
        int ok = 0;
        int notOk = 0;
    };

    // Installs the fakes with the desktop extension in place of the fake one.
    void installDesktop(DesktopFacebookExtension& desktop)
    {
        Platform platform = fake->platform();
        platform.facebook = &desktop;
        AppState::install(platform);
        FacebookConnector::reset();
    }

private slots:
    void init() { fake = std::make_unique<FakePlatform>(); }
    void cleanup() { fake.reset(); }

    void firstUseInitialisesTheExtensionOnce()
    {
        QVERIFY(fake->facebook.initialisedWith.isEmpty());
        FacebookConnector& connector = FacebookConnector::sharedInstance();
        connector.share("A", "", "", "https://web.example/profile/index.php?h=1");
        FacebookConnector::sharedInstance().share("B", "", "", "https://web.example/profile/index.php?h=2");
        QCOMPARE(&FacebookConnector::sharedInstance(), &connector);
        QCOMPARE(fake->facebook.initialisedWith, QStringList{QStringLiteral(VELMORA_FACEBOOK_APP_ID)});
    }

    void shareHandsTheLinkWithItsTexts()
    {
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
        QTest::newRow("query and ampersand")
            << "http://web.example/profile/index.php?h=9f3c&ref=app"
            << "https://www.facebook.com/sharer/sharer.php?u="
               "http%3A%2F%2Fweb.example%2Fprofile%2Findex.php%3Fh%3D9f3c%26ref%3Dapp";
        QTest::newRow("Czech letters")
            << "https://velmora.example/firma/pekárna-žižkov?h=1"
            << "https://www.facebook.com/sharer/sharer.php?u="
               "https%3A%2F%2Fvelmora.example%2Ffirma%2Fpek%C3%A1rna-%C5%BEi%C5%BEkov%3Fh%3D1";
        QTest::newRow("already encoded, unreserved kept")
            << "https://x.example/a%20b_c.d~e"
            << "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fx.example%2Fa%2520b_c.d~e";
    }

    void desktopOpensTheWebShareDialog()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        DesktopFacebookExtension desktop(fake->urlOpener);
        installDesktop(desktop);
        Calls calls;
        FacebookConnector::sharedInstance().share(
            "T", "M", "I", link, [&] { ++calls.ok; }, [&] { ++calls.notOk; });
        QCOMPARE(fake->urlOpener.opened, QStringList{opened});
        QCOMPARE(calls.ok, 1);
        QCOMPARE(calls.notOk, 0);
    }

    void desktopFailsWithoutADialog_data()
    {
        QTest::addColumn<bool>("browserOpens");
        QTest::addColumn<bool>("initialised");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("attempts");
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
        DesktopFacebookExtension desktop(fake->urlOpener);
        if (initialised)
            desktop.init(QStringLiteral(VELMORA_FACEBOOK_APP_ID));
        std::optional<ShareStatus> result;
        desktop.shareLink({"T", link, "I", "M"}, [&](ShareStatus status) { result = status; });
        QCOMPARE(result, std::optional(ShareStatus::Failed));
        QCOMPARE(fake->urlOpener.opened.size(), attempts);
    }
};

QTEST_GUILESS_MAIN(FacebookConnectorTest)
#include "FacebookConnector_test.moc"
