#include "ScreenTestWindow.h"
#include "TextLayoutCheck.h"
#include "data/AppState.h"
#include "data/languages/L.h"
#include "fakes/OwnerFixture.h"
#include "platform/DeviceProfile.h"
#include "screen/editing/EditItemHubScreen.h"
#include "screen/account/FormScreen.h"
#include "themes/VelmoraTheme.h"
#include "data/Capabilities.h"

#include <QTest>
#include <memory>

namespace {

// The small phones, the tablets and larger text, on the profiles the desktop build imitates; one small
// phone at 1.3 × text beside them.
DeviceProfile profileNamed(const QString& name)
{
    if (name == QLatin1String("iphone-se at 1.3")) {
        DeviceProfile profile = *DeviceProfile::byName(QStringLiteral("iphone-se"));
        profile.fontScale = 1.3;
        return profile;
    }
    return *DeviceProfile::byName(name);
}

const QStringList fitProfiles{"iphone-se", "android-small", "iphone-se at 1.3", "android-phone-large-text",
                              "android-tablet", "ipad"};

// The longest labels the hub shows: premium running, its end date in the first tile.
QJsonObject premiumCompany()
{
    return OwnerFixture::company({{"premiumEndDate", "2027-05-18 00:00:00"}});
}

} // namespace

// Each screen fits each device: no text over another, none cut without "…" or past the screen's edge, at
// the small phones' sizes and at larger text; on a tablet the forms and editors keep a readable column and
// the hub's six rows fit under the header.
class DeviceFitTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ScreenTestWindow> window;

    QQuickItem* showView(const QString& profileName, const QString& language, const QByteArray& view)
    {
        fake->useProfile(profileNamed(profileName));
        if (language == QLatin1String("en"))
            L::setEnglish();
        OwnerFixture::logIn(*fake);
        AppState::setEditedId(OwnerFixture::companyId);
        OwnerFixture::storeCompany(premiumCompany());
        const QSize stage(Capabilities::screenResolutionX(), Capabilities::screenResolutionY());
        window = std::make_unique<ScreenTestWindow>(stage);
        QQuickItem* root = window->show(view + QByteArrayLiteral(" { width: ") + QByteArray::number(stage.width()) +
                                        "; height: " + QByteArray::number(stage.height()) + " }");
        if (root)
            window->window().grabWindow(); // laid out and polished
        return root;
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
    }
    void cleanup()
    {
        window.reset();
        fake.reset();
        Capabilities::setStageSize({});
    }

    void noTextOverlapsOrIsCut_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("view");
        const QList<QByteArray> views{"EditItemHubScreen", "RegistrationScreen", "LoginScreen",
                                      "EditBasicInfoScreen", "EditOpeningHoursScreen"};
        for (const QString& profile : fitProfiles) {
            for (const QString language : {"cs", "en"}) {
                for (const QByteArray& view : views)
                    QTest::addRow("%s %s %s", qPrintable(profile), qPrintable(language), view.constData())
                        << profile << language << view;
            }
        }
    }
    void noTextOverlapsOrIsCut()
    {
        QFETCH(QString, profile);
        QFETCH(QString, language);
        QFETCH(QByteArray, view);
        fake->http.replyTo("/api/get/opening-hours/", "{}", true);
        QQuickItem* root = showView(profile, language, view);
        QVERIFY(root);
        fake->http.deliverAll();
        window->window().grabWindow();
        const QStringList faults = TextLayoutCheck::faults(root, window->window().size());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // A hidden company's row: "28 km (záznam je skrytý)" beside the rating count, on the narrowest rows.
    void aHiddenCompanysRowFits_data()
    {
        QTest::addColumn<QString>("profile");
        for (const QString& profile : fitProfiles)
            QTest::newRow(qPrintable(profile)) << profile;
    }
    void aHiddenCompanysRowFits()
    {
        QFETCH(QString, profile);
        QQuickItem* root = showView(profile, "cs", "MainListItemRenderer");
        QVERIFY(root);
        root->setProperty("item", QVariantMap{{"id", 12},
                                              {"nazev", "Květinářství Šťastný u Staré pošty"},
                                              {"hodnoceni", 3.5},
                                              {"pocetHodnoceni", 128},
                                              {"distance", 28.3},
                                              {"stav", "false"},
                                              {"nabidka", "Řezané květiny, vazba kytic a rozvoz po městě"}});
        window->window().grabWindow();
        QVERIFY(ScreenTestWindow::itemNamed(root, "ratingsCount")->isVisible());
        const QStringList faults = TextLayoutCheck::faults(root, window->window().size());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // On a tablet the hub's column is no wider than a form's, and all six rows stand above the home
    // indicator; on a phone its tiles keep W / 4 − 20 × s.
    void theHubFitsTheScreen_data()
    {
        QTest::addColumn<QString>("profile");
        for (const QString profile : {"iphone-se", "android-phone", "android-tablet", "ipad"})
            QTest::newRow(qPrintable(profile)) << profile;
    }
    void theHubFitsTheScreen()
    {
        QFETCH(QString, profile);
        QQuickItem* root = showView(profile, "en", "EditItemHubScreen");
        auto* hub = qobject_cast<EditItemHubScreen*>(root);
        QVERIFY(hub);
        const int width = hub->stageWidth();
        const double s = AppState::getScale();
        if (!AppState::twoPane()) {
            QCOMPARE(hub->hubWidth(), width);
            QCOMPARE(hub->tileWidth(), int(std::floor(width / 4.0 - 20 * s)));
            return;
        }
        QVERIFY(hub->hubWidth() <= hub->readableWidth());
        QCOMPARE(hub->tileWidth(), int(std::floor(hub->hubWidth() / 4.0 - 20 * s)));
        QQuickItem* detail = ScreenTestWindow::itemNamed(root, "tile_showDetail");
        QVERIFY(detail);
        auto* caption = detail->property("caption").value<QQuickItem*>();
        QVERIFY(caption);
        const double bottom = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height())).bottom();
        QVERIFY2(bottom <= hub->stageHeight() - hub->bottomInset(), qPrintable(QString::number(bottom)));
    }

    // The column that forms and editors keep: the whole stage on a phone, 560 points on a tablet,
    // centred; the Part's "W less 60 × s" of a form is taken from that column.
    void formsKeepAReadableColumn_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("column");
        QTest::newRow("iphone-se") << "iphone-se" << 640;        // 320 pt: the whole stage
        QTest::newRow("android-phone") << "android-phone" << 1080; // 411 dp
        QTest::newRow("android-tablet") << "android-tablet" << 1120; // 560 dp at 2 px
        QTest::newRow("ipad") << "ipad" << 1120;                 // 560 pt at 2 px
    }
    void formsKeepAReadableColumn()
    {
        QFETCH(QString, profile);
        QFETCH(int, column);
        QQuickItem* root = showView(profile, "cs", "LoginScreen");
        auto* form = qobject_cast<FormScreen*>(root);
        QVERIFY(form);
        QCOMPARE(form->readableWidth(), column);
        QCOMPARE(form->formWidth(), int(std::lround(column - 60 * AppState::getScale())));
        QQuickItem* input = ScreenTestWindow::itemNamed(root, "emailInput");
        QVERIFY(input);
        const QRectF box = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
        QCOMPARE(qRound(box.width()), form->formWidth());
        QVERIFY(qAbs(box.center().x() - form->stageWidth() / 2.0) <= 1);
    }

    // Every border at least one pixel of what shows it: 1 px on the phone, ⌈1 / scale⌉ in a window that
    // shows the stage smaller.
    void bordersKeepAPixelOfTheWindow_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("displayed");
        QTest::addColumn<int>("hairline");
        QTest::newRow("phone at 196 dpi") << 196.0 << 1.0 << 1;
        QTest::newRow("phone at 460 dpi") << 460.0 << 1.0 << 2;      // s = 2.35
        QTest::newRow("iPhone in a 463 px window") << 460.0 << 0.395 << 3;
        QTest::newRow("small phone in a smaller window") << 240.0 << 0.6 << 2;
    }
    void bordersKeepAPixelOfTheWindow()
    {
        QFETCH(double, dpi);
        QFETCH(double, displayed);
        QFETCH(int, hairline);
        fake->useDevice("iOS", {1170, 2532}, dpi);
        VelmoraTheme::setDisplayedScale(displayed);
        const int width = VelmoraTheme().hairline();
        VelmoraTheme::setDisplayedScale(1);
        QCOMPARE(width, hairline);
    }
};

QTEST_MAIN(DeviceFitTest)
#include "DeviceFit_test.moc"
