/*
 * Runs the search overlay inside the home screen against a fake platform: taps and keys go in, and
 * the requests sent, the rows shown and the remembered state are checked. A usual test calls
 * showHome, then typeSearch, which opens the overlay, taps the search button and hands over a
 * reply with answerSearch. Requests wait until a test answers them, so the state between sending
 * and answering can be checked too. Time for the suggestions and for saving is moved by the fake
 * scheduler, while focus and animations run in real time and are waited for. AppState and the
 * platform's store carry a search from one built screen to the next, which the tests of the way
 * back use.
 */
#include "ListTestData.h"
#include "ScreenTestWindow.h"
#include "data/AppState.h"
#include "data/Capabilities.h"
#include "data/CompanyDataContainer.h"
#include "data/ViewHistory.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/search/SearchSuggestions.h"
#include "fakes/FakePlatform.h"
#include "renderer/MainListItemRenderer.h"
#include "screen/browsing/HomeScreen.h"
#include "screen/overlay/SearchOverlay.h"
#include "themes/VelmoraTheme.h"
#include "utils/window/MapViewSetup.h"
#include "visuals/SearchBox.h"
#include "visuals/TextureButton.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

// Used both to build the expected targets and as the prefix by which searchTargets() and
// answerSearch() recognise a search.
const QString searchPath = QStringLiteral("/search.2.0.5.php");
const QString suggestionsPath = QStringLiteral("/api/suggestions");
// The position the fakes start from: 50.087 / 14.42.
const QString positionKeys = QStringLiteral("gps_lat_a=50&gps_lat_b=087&gps_lon_a=14&gps_lon_b=42");

// A round logo with the company's initial, as a data address, so rows show pictures without a server.
QString logo(int id)
{
    // The colour repeats after six ids and the letter after 26: id 7 gets the second colour and an
    // H. Ids must not be negative, because the remainder is used as an index.
    static const QList<QColor> colours{0xE5533D, 0x2E9E5B, 0x7A4FD6, 0xF2A81D, 0x1F8FD1, 0xC23A7A};
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(colours[id % colours.size()]);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(VelmoraTheme::MAIN_FONT_FAMILY);
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar('A' + id % 26)));
    // Drawing has to be finished before the image is written out below.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

const QStringList names{QStringLiteral("Kavárna U Mostu"),    QStringLiteral("Pekárna Žižkov"),
                        QStringLiteral("Květinářství Lilie"), QStringLiteral("Pizzerie Vesuvio"),
                        QStringLiteral("Řeznictví Novák"),    QStringLiteral("Čistírna Bílá")};

QJsonObject company(int id)
{
    // Everything follows from the id, so a row can be recognised. Id 7 is the second name with "
    // 7" added, has a distance of 2.1 and a hodnoceni of 2.5 + 2 × 0.5 = 3.5. Ids 0 to 5 carry the
    // plain names, which lets resultsShowAsRows compare row i with names[i].
    return {
        {"id", id},
        {"nazev",
         names[id % names.size()] + (id >= names.size() ? QStringLiteral(" %1").arg(id) : QString())},
        {"gps_lat", 50.08},
        {"gps_lon", 14.42},
        {"distance", 0.3 * id},
        {"stav", "visible"},
        {"hodnoceni", 2.5 + (id % 5) * 0.5},
        {"url_img", logo(id)},
        {"nabidkaText", QStringLiteral("Dnešní nabídka: káva a koláč za 79 Kč, čerstvé pečivo každé ráno")}};
}

QString searchReply(int first, int count)
{
    // The ids run on from first, so searchReply(30, 20) holds 30 to 49. A count of 0 leaves an
    // empty list, the answer of a search that found nothing.
    QJsonArray list;
    for (int id = first; id < first + count; ++id)
        list.append(company(id));
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"kovalith", list}}).toJson());
}

} // namespace

class SearchOverlayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakePlatform> fake;
    // Declared after the fake, so the window and its screen are destroyed before the platform they
    // ran on.
    std::unique_ptr<ScreenTestWindow> view;

    void useProfile(const Profile& profile)
    {
        // Call this before showHome(), which takes the window size from the device's resolution at
        // that moment.
        fake->useDevice(profile.manufacturer, profile.resolution, profile.dpi);
    }

    // The home screen in its view, as the navigator builds it; a second call builds it again.
    HomeScreen* showHome()
    {
        // Assigning alone would build the new window while the old one still lives. Resetting
        // first makes sure the old screen is gone before the next one starts, as when the user
        // comes back to it.
        view.reset();
        view = std::make_unique<ScreenTestWindow>(
            QSize(Capabilities::screenResolutionX(), Capabilities::screenResolutionY()));
        // Must come before the snippet is loaded, since the views are built with the engine as it
        // is then.
        VelmoraTheme::install(view->engine());
        return qobject_cast<HomeScreen*>(view->show(R"(
            HomeScreen {
                id: root
                objectName: "screen"
                width: root.stageWidth
                height: root.stageHeight
            })"));
    }

    // Null until the search has been opened on this screen, because the overlay's view is made at
    // that time. Pointers from here die with the next showHome().
    SearchOverlay* overlay() const { return view->find<SearchOverlay>("searchOverlay"); }
    QQuickItem* results() const { return view->find("searchResults"); }

    QPointF centreOf(const QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }
    QPointF centreOf(const QString& name) const { return centreOf(view->find(name)); }

    QStringList searchTargets() const
    {
        // The home screen sends requests of its own, so the list is filtered by path. Answered
        // searches stay in it until the fake's record is cleared, and the order is that of
        // sending.
        QStringList found;
        for (const QString& target : fake->http.targets()) {
            if (target.startsWith(searchPath))
                found.append(target);
        }
        return found;
    }

    // Focuses the header's box (which opens the overlay) and types `text` into it.
    void typeSearch(const QString& text)
    {
        view->press(centreOf("searchBox"));
        // The overlay's view is made when the search first opens.
        QTRY_VERIFY_WITH_TIMEOUT(overlay() && overlay()->isVisible(), 5000);
        QQuickItem* input = view->find("input");
        // Keys go to whichever item has the focus, so typing before this would lose letters.
        QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), 5000);
        // Selecting all and deleting makes the helper usable on a box that already holds text; a
        // second call replaces the first search instead of adding to it.
        QTest::keyClick(&view->window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view->window(), Qt::Key_Backspace);
        // The key code is left unknown and the letter travels as the event's text, so accented
        // letters work like plain ones.
        for (const QChar letter : text)
            QTest::sendKeyEvent(QTest::Click, &view->window(), Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
        // A failed check in a helper leaves the helper, not the test that called it. The test is
        // marked as failed but runs on, so later failures may come from this one.
        QCOMPARE(view->find<SearchBox>("searchBox")->getSearchString(), text);
    }

    // Answers the waiting search with `reply`, or fails it when `reply` is null.
    void answerSearch(const QString& reply)
    {
        // Null and empty differ here: QString() makes the request fail, while an empty but
        // non-null string would be delivered as a reply.
        if (reply.isNull())
            fake->http.failOn(searchPath);
        else
            fake->http.replyTo(searchPath, reply);
        QVERIFY(fake->http.deliver());
    }

    // The rows the result list has made, top first.
    QList<MainListItemRenderer*> shownRows() const
    {
        QList<MainListItemRenderer*> found;
        // A list view keeps its rows in its content item, next to other items such as decorations,
        // so the cast and the visibility decide what counts. Child order is not the order on
        // screen, hence the sort by y.
        auto* content = results()->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems()) {
            auto* row = qobject_cast<MainListItemRenderer*>(child);
            if (row && row->isVisible())
                found.append(row);
        }
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        return found;
    }

    double resultsPosition() const
    {
        // A list view may move its origin while it estimates the heights of rows not yet made, so
        // contentY alone is no reliable distance from the top. With an origin of -100, a contentY
        // of 350 is a position of 450.
        return results()->property("contentY").toDouble() - results()->property("originY").toDouble();
    }
    void scrollResultsTo(double position)
    {
        // The inverse of resultsPosition(), so that a position set here is the one read back
        // there.
        results()->setProperty("contentY", results()->property("originY").toDouble() + position);
    }

    bool waitingIconShown() const
    {
        const auto shown = fake->alerts.visible();
        // Any visible alert with the icon counts, whatever else is shown at the time.
        return std::any_of(shown.begin(), shown.end(), [](const auto& alert) { return alert.waitingIcon; });
    }

    // The suggestions request the overlay has sent, oldest first.
    QStringList suggestionTargets() const
    {
        QStringList found;
        for (const QString& target : fake->http.targets()) {
            if (target.startsWith(suggestionsPath))
                found.append(target);
        }
        return found;
    }

    // The texts of the suggestion rows shown, top first; empty while the panel is hidden.
    QStringList shownSuggestions() const
    {
        QStringList texts;
        const QQuickItem* panel = view->find("suggestionPanel");
        // Rows may still exist while the panel is hidden, so the panel is asked first.
        if (!panel || !panel->isVisible())
            return texts;
        // Counts up until a number has no row, so the rows must be numbered from 0 without gaps. A
        // hidden row is skipped but does not end the loop.
        for (int i = 0; QQuickItem* row = named("suggestion" + QString::number(i)); ++i) {
            // The text item has the same name in each row, so it is looked for inside this row and
            // not in the whole scene.
            if (row->isVisible())
                texts.append(ScreenTestWindow::itemNamed(row, "suggestionText")->property("text").toString());
        }
        return texts;
    }

    // Repeater rows are found as items of the scene.
    QQuickItem* named(const QString& name) const
    {
        // Starts at the window's content item, so the whole scene is searched; find() would miss
        // these rows.
        return ScreenTestWindow::itemNamed(view->window().contentItem(), name);
    }

    QStringList shownRecent() const
    {
        QStringList texts;
        const QQuickItem* panel = view->find("suggestionPanel");
        if (!panel || !panel->isVisible() || !view->find("recentTitle")->isVisible())
            return texts;
        // The view decides whether the list counts as shown, but the texts come from the overlay
        // and not from the rows, in its own order.
        return overlay()->recentSearches();
    }

    // Answers the oldest waiting suggestions request.
    void answerSuggestions(const QStringList& texts)
    {
        QJsonArray list;
        for (const QString& text : texts)
            list.append(QJsonObject{{"text", text}, {"kind", "word"}});
        // Answers one request. When several are waiting, the next call takes the next oldest.
        QVERIFY(fake->http.respondToOldest(
            suggestionsPath, QString::fromUtf8(QJsonDocument(QJsonObject{{"suggestions", list}}).toJson())));
    }

    // Pictures for the eye, when VELMORA_SCREENSHOTS names a folder.
    void saveScreenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
        // Without the variable nothing is written and nothing can fail; with it, a picture that
        // cannot be saved fails the test.
        if (!folder.isEmpty())
            QVERIFY(view->window().grabWindow().save(QDir(folder).filePath(name + ".png")));
    }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        // A test may have switched the language, which is kept outside the fake, so it is set back
        // before each test.
        L::reset();
        // The position has to be in the store before loadPosition() reads it. The requests
        // expected by the tests contain these numbers through positionKeys, so both must change
        // together.
        fake->store.stores.insert("kovalith", QJsonObject{{"gps_lat", 50.087}, {"gps_lon", 14.42}});
        AppState::loadPosition();
        // The first-run tutorial would cover the screen.
        ViewHistory::registerView(QStringLiteral("tutorial"));
        // The default device; a test that needs another calls useProfile() again before it builds
        // the screen.
        useProfile(evenScale);
    }

    void cleanup()
    {
        view.reset();
        fake.reset();
        // The stage size is static and would otherwise carry over into the next test.
        Capabilities::setStageSize({});
    }

    void searchSendsTheTextAndTheSwitch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("jobsOnlyBy"); // what is tapped to turn it on, if anything
        QTest::addColumn<bool>("returnKey");
        QTest::addColumn<QString>("target");
        // An empty box still searches, and the fulltext key is sent with no value.
        QTest::newRow("empty box, button")
            << ""
            << "" << false << searchPath + "?fulltext=&" + positionKeys + "&square=2000&prace=false";
        QTest::newRow("jobs only, button")
            << "pekárna"
            << "jobsOnlySwitch" << false
            << searchPath + "?fulltext=pek%C3%A1rna&" + positionKeys + "&square=2000&prace=true";
        QTest::newRow("jobs only by its label, return key")
            << "kadeřnictví"
            << "jobsOnlyLabel" << true
            << searchPath + "?fulltext=kade%C5%99nictv%C3%AD&" + positionKeys + "&square=2000&prace=true";
        // The typed ampersand must arrive as %26, or it would end the fulltext value and start a
        // new key. The space becomes %20, and č, two bytes in UTF-8, becomes %C4%8D.
        QTest::newRow("words, return key") << "káva & čaj"
                                           << "" << true
                                           << searchPath + "?fulltext=k%C3%A1va%20%26%20%C4%8Daj&" +
                                                  positionKeys + "&square=2000&prace=false";
    }

    void searchSendsTheTextAndTheSwitch()
    {
        QFETCH(QString, text);
        QFETCH(QString, jobsOnlyBy);
        QFETCH(bool, returnKey);
        QFETCH(QString, target);
        QVERIFY(showHome());
        typeSearch(text);
        // The switch starts off on a newly built screen, so one tap turns it on.
        QVERIFY(!overlay()->jobsOnly());
        if (!jobsOnlyBy.isEmpty()) {
            view->press(centreOf(jobsOnlyBy));
            QVERIFY(overlay()->jobsOnly());
            QVERIFY(view->find("jobsOnlySwitch")->property("checked").toBool());
            // The keys go to the box again.
            view->press(centreOf("searchBox"));
            QTRY_VERIFY_WITH_TIMEOUT(view->find("input")->hasActiveFocus(), 5000);
        }
        // Neither typing nor the switch has sent a search up to here; the button or the return key
        // does.
        QVERIFY(searchTargets().isEmpty());
        if (returnKey)
            QTest::keyClick(&view->window(), Qt::Key_Return);
        else
            view->press(centreOf("searchButton"));

        QCOMPARE(searchTargets(), QStringList{target});
        // The text is remembered when the search is sent, before any answer, and the waiting icon
        // covers the time in between.
        QCOMPARE(AppState::lastSearch, text);
        QVERIFY(waitingIconShown());
        answerSearch(searchReply(1, 3));
        QCOMPARE(idsOf(overlay()->dataProvider()), QList<int>({1, 2, 3}));
        QVERIFY(!waitingIconShown());
    }

    void resultsShowAsRows_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::newRow("android") << android;
        QTest::newRow("ios") << iPhone;
    }

    void resultsShowAsRows()
    {
        QFETCH(Profile, profile);
        // Set before showHome(), so the screen is laid out for the profile of this row.
        useProfile(profile);
        QVERIFY(showHome());
        typeSearch(QStringLiteral("káva"));
        // Empty until the first search.
        QVERIFY(overlay()->dataProvider().isEmpty());
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(0, 6));

        const QList<MainListItemRenderer*> rows = shownRows();
        // The list makes rows as it needs them, so how many exist depends on the screen; the loop
        // below checks whichever ones are there.
        QVERIFY(rows.size() >= 4);
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rows[i]->name(), names[i]);
        // The first row starts right under the controls, which sit right under the header.
        const HomeScreen* screen = qobject_cast<HomeScreen*>(view->find("screen"));
        QCOMPARE(overlay()->mapToScene(QPointF(0, 0)).y(), double(screen->headerHeight()));
        QCOMPARE(rows.first()->mapToScene(QPointF(0, 0)).y(), screen->headerHeight() + overlay()->listTop());
        const QQuickItem* button = view->find("searchButton");
        QVERIFY(button->mapToScene(QPointF(0, button->height())).y() <= rows.first()->mapToScene({}).y());
        // The pictures load on their own time. Status 1 is Image.Ready, and a row without a
        // picture item counts as done, so the screenshot below is not taken with logos missing.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(rows.begin(), rows.end(),
                                             [](MainListItemRenderer* row) {
                                                 const QQuickItem* picture =
                                                     row->findChild<QQuickItem*>("logoPicture");
                                                 return !picture || picture->property("status").toInt() == 1;
                                             }),
                                 5000);
        saveScreenshot(QStringLiteral("search-results-") + QTest::currentDataTag());
    }

    void openingAResult()
    {
        // Home rows lie under the results.
        QJsonArray held;
        // The ids 100 to 109 do not overlap the results' 1 to 20, so the selected id tells which
        // of the two lists took the tap.
        for (int id = 100; id < 110; ++id)
            held.append(company(id));
        CompanyDataContainer::defaultInstance().feed(held);
        HomeScreen* screen = showHome();
        QVERIFY(screen);
        // Watched before the tap, so that a second event, from a home row reacting as well, would
        // be counted.
        QSignalSpy events(screen, &Screen::screenEvent);
        typeSearch(QStringLiteral("pizza"));
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(1, 20));
        // Away from the top, so the position stored with the opened detail cannot be mistaken for
        // the starting 0.
        scrollResultsTo(450);

        // The row across the middle of the list, not the home row under it.
        const QList<MainListItemRenderer*> rows = shownRows();
        const QPointF middle = centreOf(results());
        // Which row lies in the middle depends on the row heights, so it is looked up by its area
        // in the scene instead of by number.
        auto row = std::find_if(rows.begin(), rows.end(), [&](MainListItemRenderer* r) {
            const QRectF area(r->mapToScene(QPointF(0, 0)), r->size());
            return area.contains(middle);
        });
        QVERIFY(row != rows.end());
        // Read before the tap, since opening the detail may change what the row holds.
        const int id = (*row)->item().value("id").toInt();
        view->press(middle);

        QCOMPARE(events.count(), 1);
        QCOMPARE(events.first().first().toString(), QStringLiteral("detailScreen"));
        QCOMPARE(AppState::getSelectedDetail(), id);
        QCOMPARE(AppState::getLastScreenEvent(), QStringLiteral("homeScreen"));
        QCOMPARE(AppState::getSearchListPosition(), 450.0);
        // The search stays remembered for the way back.
        QCOMPARE(AppState::lastSearch, QStringLiteral("pizza"));
        QVERIFY(AppState::searchVisible);
    }

    void closingResetsThePosition()
    {
        // A position left from earlier: the first answered search must scroll to it, which the
        // check for 400 shows, before closing can be seen to forget it.
        AppState::setSearchListPosition(400);
        QVERIFY(showHome());
        typeSearch(QStringLiteral("pizza"));
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(1, 20));
        QCOMPARE(resultsPosition(), 400.0);

        view->press(centreOf("searchClose"));
        QCOMPARE(AppState::getSearchListPosition(), 0.0);
        QVERIFY(!AppState::searchVisible);
        QVERIFY(AppState::lastSearch.isEmpty());
        QVERIFY(!overlay()->isVisible());
        // Forgotten with its rows.
        QVERIFY(overlay()->dataProvider().isEmpty());
        QVERIFY(!AppState::searchResults());

        typeSearch(QStringLiteral("sushi"));
        view->press(centreOf("searchButton"));
        // Ids 30 to 49 share nothing with the first answer, so leftover rows would show. The same
        // number of rows makes the position 0 meaningful: the list is long enough to stand at 400.
        answerSearch(searchReply(30, 20));
        QCOMPARE(idsOf(overlay()->dataProvider()), range(30, 20));
        QCOMPARE(resultsPosition(), 0.0);
    }

    void rememberedSearchReopensOnTheWayBack()
    {
        useProfile(android);
        HomeScreen* screen = showHome();
        QVERIFY(screen);
        typeSearch(QStringLiteral("kavárna"));
        view->press(centreOf("jobsOnlySwitch"));
        view->press(centreOf("searchButton"));
        // value(0) gives an empty string when nothing was sent, so the check fails instead of
        // reading past the list.
        QVERIFY(searchTargets().value(0).endsWith("&prace=true"));
        answerSearch(searchReply(1, 20));
        scrollResultsTo(450);
        // The tap opens a detail, and that is what stores the position 450 for the next build.
        view->press(centreOf(results()));
        QCOMPARE(AppState::getSearchListPosition(), 450.0);
        // Empties the record of requests, so the search found further down can only have been sent
        // by the rebuilt screen.
        fake->http.clear();

        // Back from the detail: the home screen is built again.
        screen = showHome();
        QVERIFY(screen);
        // No tap opened it: the remembered search does, while the new screen is being built.
        QVERIFY(overlay()->isVisible());
        const auto* box = view->find<SearchBox>("searchBox");
        QCOMPARE(box->getSearchString(), QStringLiteral("kavárna"));
        QVERIFY(box->opened());
        QTRY_COMPARE_WITH_TIMEOUT(box->width(), double(box->openWidth()), 5000);
        // The switch is off again after the build.
        QVERIFY(!overlay()->jobsOnly());
        QVERIFY(!view->find("jobsOnlySwitch")->property("checked").toBool());
        // Sent without a tap as well. The text comes back but the switch does not, so prace is
        // false although the first search had it true.
        QCOMPARE(searchTargets(), QStringList{searchPath + "?fulltext=kav%C3%A1rna&" + positionKeys +
                                              "&square=2000&prace=false"});
        answerSearch(searchReply(1, 20));
        QCOMPARE(idsOf(overlay()->dataProvider()), range(1, 20));
        // The position returns once the answer has brought the rows back.
        QCOMPARE(resultsPosition(), 450.0);
        saveScreenshot(QStringLiteral("search-reopened"));
    }

    void failedSearchKeepsTheRows()
    {
        QVERIFY(showHome());
        typeSearch(QStringLiteral("pizza"));
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(1, 3));
        // The first search is still open with its rows; typeSearch() replaces its text.
        typeSearch(QStringLiteral("sushi"));
        view->press(centreOf("searchButton"));
        // The null string makes this search fail.
        answerSearch(QString());

        QCOMPARE(idsOf(overlay()->dataProvider()), QList<int>({1, 2, 3}));
        QCOMPARE(shownRows().size(), 3);
        QVERIFY(!waitingIconShown());
        // Exactly one alert is left, the error message: the waiting icon has to go when a search
        // fails, too.
        QCOMPARE(fake->alerts.visible().size(), 1);
        QCOMPARE(fake->alerts.visible().first().message, L::current().SERVER_ERROR());
    }

    // Nothing is said before the first search nor while the last one failed; a search answered with no
    // company says so, and the next one with rows takes the words away.
    void aSearchThatFindsNothingSaysSo()
    {
        QVERIFY(showHome());
        typeSearch(QStringLiteral("xyzzy"));
        // The overlay's view exists once the search has opened.
        QQuickItem* nothing = view->find("nothingFound");
        QVERIFY(nothing);
        QVERIFY(!nothing->isVisible());
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(0, 0));
        // Checked directly after the answer. The same item is asked again after the next search,
        // since the overlay stays open and keeps its view.
        QVERIFY(nothing->isVisible());
        QVERIFY(shownRows().isEmpty());
        QStringList texts;
        // Children without a text property give an empty string, which does no harm to the search
        // for the words.
        for (QQuickItem* child : nothing->childItems())
            texts.append(child->property("text").toString());
        QVERIFY(texts.contains(L::current().NOTHING_FOUND()));
        saveScreenshot(QStringLiteral("search-nothing-found"));

        typeSearch(QStringLiteral("káva"));
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(0, 3));
        QVERIFY(!nothing->isVisible());
        QCOMPARE(shownRows().size(), 3);
    }

    // The hint under "nothing found" says what may help: turning the jobs-only filter off only while it
    // is on; it follows the switch, also after the answer.
    void nothingFoundHintByFilter_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("jobsOnly");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("hintAfterToggling");
        const QString plainEn = QStringLiteral("Try a shorter or more general word.");
        const QString jobsEn = QStringLiteral("Try another word, or turn off the job offers filter.");
        const QString plainCs = QStringLiteral("Zkuste kratší nebo obecnější slovo.");
        const QString jobsCs = QStringLiteral("Zkuste jiné slovo nebo vypněte filtr nabídek práce.");
        // The two hints swap places between the rows with the filter off and on, because the test
        // ends by tapping the switch once. The texts are written out here, so a changed
        // translation has to be changed in this table as well.
        QTest::newRow("english, filter off") << L::ENGLISH << false << plainEn << jobsEn;
        QTest::newRow("english, filter on") << L::ENGLISH << true << jobsEn << plainEn;
        QTest::newRow("czech, filter off") << L::CZECH << false << plainCs << jobsCs;
        QTest::newRow("czech, filter on") << L::CZECH << true << jobsCs << plainCs;
    }

    void nothingFoundHintByFilter()
    {
        QFETCH(QString, language);
        QFETCH(bool, jobsOnly);
        QFETCH(QString, hint);
        QFETCH(QString, hintAfterToggling);
        // Chosen before the screen is built; init() resets it for the next row.
        L::setCurrentLanguage(language);
        QVERIFY(showHome());
        typeSearch(QStringLiteral("xyzzy"));
        if (jobsOnly)
            view->press(centreOf("jobsOnlySwitch"));
        QCOMPARE(overlay()->jobsOnly(), jobsOnly);
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(0, 0));
        QQuickItem* shown = view->find("nothingFoundHint");
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->property("text").toString(), hint);

        // No search is sent or answered between this tap and the check, so the hint must follow
        // the switch by itself.
        view->press(centreOf("jobsOnlySwitch"));
        QCOMPARE(shown->property("text").toString(), hintAfterToggling);
    }

    // The crosses the user sees: the search box's own and the overlay's.
    QList<QQuickItem*> visibleCrosses() const
    {
        // Walks the whole scene with a list of items still to visit, so buttons made by repeaters
        // are found too. isVisible() also covers hidden parents, so a cross in a closed overlay
        // does not count. It stands among the test slots, but Qt Test does not run it, because it
        // returns a value.
        QList<QQuickItem*> found;
        QList<QQuickItem*> items{view->window().contentItem()};
        while (!items.isEmpty()) {
            QQuickItem* item = items.takeLast();
            items += item->childItems();
            auto* button = qobject_cast<TextureButton*>(item);
            if (button && button->isVisible() && button->texture() == QStringLiteral("cross"))
                found.append(button);
        }
        return found;
    }

    // The open box shows a placeholder while empty. With text under the open overlay there is one cross,
    // the overlay's: it empties the box, forgets the search and closes it.
    void oneCrossClearsTheSearch()
    {
        QVERIFY(showHome());
        view->press(centreOf("searchBox"));
        QQuickItem* input = view->find("input");
        QTRY_VERIFY_WITH_TIMEOUT(input->hasActiveFocus(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(view->find("placeholder")->isVisible(), 5000);
        typeSearch(QStringLiteral("pekárna"));
        QVERIFY(!view->find("placeholder")->isVisible());
        view->press(centreOf("searchButton"));
        answerSearch(searchReply(1, 2));

        const QList<QQuickItem*> crosses = visibleCrosses();
        // The box holds text and would offer its own cross, so one cross means that the box has
        // given way to the overlay.
        QCOMPARE(crosses.size(), 1);
        QCOMPARE(crosses.first()->objectName(), QStringLiteral("searchClose"));
        view->press(centreOf(crosses.first()));
        auto* box = view->find<SearchBox>("searchBox");
        QCOMPARE(box->getSearchString(), QString());
        QCOMPARE(view->find("input")->property("text").toString(), QString());
        QCOMPARE(AppState::lastSearch, QString());
        QVERIFY(!overlay()->isVisible());
        // Both are gone: the overlay with its cross, and the box's own because the box is empty.
        QVERIFY(visibleCrosses().isEmpty());
    }

    void listReachesTheFooter_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::newRow("android") << android;
        QTest::newRow("ios") << iPhone;
    }

    void listReachesTheFooter()
    {
        QFETCH(Profile, profile);
        useProfile(profile);
        QVERIFY(showHome());
        // Typing nothing opens the overlay and leaves the box empty; no search is needed for the
        // list to have its height.
        typeSearch(QString());
        const QQuickItem* footer = view->find("footer");
        QVERIFY(footer->isVisible());
        // Compared in scene coordinates, as the list and the footer need not share a parent. The
        // bottom of the list must meet the top of the footer exactly, with no gap or overlap.
        QCOMPARE(results()->mapToScene(QPointF(0, results()->height())).y(), footer->mapToScene({}).y());
    }

    // Typing asks, after a pause, what the text may become; the newest text's answer shows under the box.
    void suggestionsWhileTyping()
    {
        QVERIFY(showHome());
        typeSearch(QStringLiteral("pek"));
        // Nothing is asked while the fingers are still moving.
        fake->scheduler.advance(SearchSuggestions::kPauseMs - 1);
        QVERIFY(suggestionTargets().isEmpty());
        // The last millisecond of the pause. Three letters lead to one request, with the whole
        // text, so a new letter starts the pause again.
        fake->scheduler.advance(1);
        QCOMPARE(suggestionTargets(),
                 QStringList{suggestionsPath + "?fulltext=pek&" + positionKeys + "&square=2000"});
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten.append(QStringLiteral("pekárna %1").arg(i));
        answerSuggestions(ten);
        // Ten texts arrive and the first eight are shown, in the order of the answer.
        QCOMPARE(shownSuggestions(), ten.mid(0, 8));
        // Laid out with the next frame.
        QTRY_VERIFY_WITH_TIMEOUT(view->find("suggestionPanel")->height() > 0, 5000);
        // The suggestions lie over the results, under the controls.
        QCOMPARE(view->find("suggestionPanel")->y(), overlay()->listTop());
        saveScreenshot(QStringLiteral("search-suggestions"));

        // A suggestion chosen: the box takes its text and the search request goes as "Hledat" sends it.
        view->press(centreOf(named("suggestion2")));
        // The rows count from 0, so suggestion2 is the third text, "pekárna 2".
        QCOMPARE(view->find<SearchBox>("searchBox")->getSearchString(), QStringLiteral("pekárna 2"));
        QCOMPARE(searchTargets(), QStringList{searchPath + "?fulltext=pek%C3%A1rna%202&" + positionKeys +
                                              "&square=2000&prace=false"});
        QVERIFY(shownSuggestions().isEmpty());
        // Taking the box's text asks nothing more.
        fake->scheduler.advance(1000);
        // Still the one request from typing: the text a suggestion puts into the box must not be
        // treated as typed.
        QCOMPARE(suggestionTargets().size(), 1);
        answerSearch(searchReply(1, 3));
        QCOMPARE(idsOf(overlay()->dataProvider()), QList<int>({1, 2, 3}));
        // A search started from a suggestion joins the recent ones like a typed search, at the
        // front.
        QCOMPARE(overlay()->recentSearches().value(0), QStringLiteral("pekárna 2"));
    }

    // A late answer for an older text never replaces the newer one's, whichever comes first.
    void staleSuggestionsAreDropped_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::newRow("older answer first") << true;
        QTest::newRow("older answer last") << false;
    }
    void staleSuggestionsAreDropped()
    {
        QFETCH(bool, olderFirst);
        QVERIFY(showHome());
        typeSearch(QStringLiteral("pe"));
        fake->scheduler.advance(SearchSuggestions::kPauseMs);
        // One more letter is sent directly, since typeSearch() would empty the box first. The
        // first request is left unanswered, so two are now waiting.
        QTest::sendKeyEvent(QTest::Click, &view->window(), Qt::Key_unknown, QStringLiteral("k"),
                            Qt::NoModifier);
        fake->scheduler.advance(SearchSuggestions::kPauseMs);
        const QStringList asked = suggestionTargets();
        QCOMPARE(asked.size(), 2);
        // The ampersand is part of the match: without it "fulltext=pe" would fit the request for
        // "pek" as well.
        QVERIFY(asked[0].contains("fulltext=pe&"));
        QVERIFY(asked[1].contains("fulltext=pek&"));
        const QString olderReply = R"({"suggestions":[{"text":"penzion","kind":"word"}]})";
        const QString newerReply = R"({"suggestions":[{"text":"pekárna","kind":"word"}]})";
        if (olderFirst) {
            QVERIFY(fake->http.respondToOldest(asked[0], olderReply));
            // The box already says "pek", so the answer for "pe" is dropped even though nothing
            // newer has arrived.
            QVERIFY(shownSuggestions().isEmpty());
            QVERIFY(fake->http.respondToOldest(asked[1], newerReply));
        } else {
            QVERIFY(fake->http.respondToOldest(asked[1], newerReply));
            QVERIFY(fake->http.respondToOldest(asked[0], olderReply));
        }
        QCOMPARE(shownSuggestions(), QStringList{"pekárna"});
    }

    // A failed answer shows no suggestions, says nothing, and neither typing nor the search waits for it.
    void failedSuggestionsShowNone_data()
    {
        QTest::addColumn<int>("status"); // 0: the connection dropped
        QTest::addColumn<QString>("body");
        // The body would be a good answer with a suggestion in it, so this row passes only if the
        // status is respected.
        QTest::newRow("500") << 500 << R"({"suggestions":[{"text":"pekárna","kind":"word"}]})";
        QTest::newRow("404") << 404 << "Not found";
        QTest::newRow("not JSON") << 200 << "<html><body>Bad gateway</body></html>";
        QTest::newRow("dropped connection") << 0 << "";
    }
    void failedSuggestionsShowNone()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QVERIFY(showHome());
        typeSearch(QStringLiteral("pek"));
        // Compared as a difference, so alerts that were already there do not matter.
        const qsizetype alertsBefore = fake->alerts.visible().size();
        fake->scheduler.advance(SearchSuggestions::kPauseMs);
        // Still on its way: the box takes more letters meanwhile.
        QTest::sendKeyEvent(QTest::Click, &view->window(), Qt::Key_unknown, QStringLiteral("r"),
                            Qt::NoModifier);
        QCOMPARE(view->find<SearchBox>("searchBox")->getSearchString(), QStringLiteral("pekr"));
        fake->scheduler.advance(SearchSuggestions::kPauseMs);
        for (int asked = 0; asked < 2; ++asked) {
            // Read again on each pass, because an answered request leaves the waiting ones and
            // moves the rest up. The index found below is valid for this list alone.
            const QStringList waiting = fake->http.pendingTargets();
            const auto suggestion = std::find_if(waiting.begin(), waiting.end(), [](const QString& target) {
                return target.startsWith(suggestionsPath);
            });
            QVERIFY(suggestion != waiting.end());
            const int index = int(suggestion - waiting.begin());
            if (status == 0)
                fake->http.fail(index, QStringLiteral("Connection closed"));
            else
                fake->http.respond(index, body, status);
        }
        // targets() keeps answered requests, so both are still counted; neither failure led to
        // another attempt.
        QVERIFY(suggestionTargets().size() == 2);
        QVERIFY(shownSuggestions().isEmpty());
        QCOMPARE(fake->alerts.visible().size(), alertsBefore);

        view->press(centreOf("searchButton"));
        QCOMPARE(searchTargets(),
                 QStringList{searchPath + "?fulltext=pekr&" + positionKeys + "&square=2000&prace=false"});
        answerSearch(searchReply(1, 2));
        QCOMPARE(idsOf(overlay()->dataProvider()), QList<int>({1, 2}));
    }

    // With the box empty the recent searches show, newest first; each one searches again or goes away.
    void recentSearchesInTheEmptyBox()
    {
        QVERIFY(showHome());
        for (const QString& text :
             {QStringLiteral("pizza"), QStringLiteral("Kavárna"), QStringLiteral("kavarna")}) {
            // "Kavárna" and "kavarna" count as one search, compared without case and accents. The
            // later spelling replaces the earlier one and moves to the front, so three searches
            // leave two entries.
            typeSearch(text);
            view->press(centreOf("searchButton"));
            answerSearch(searchReply(1, 2));
        }
        // Held on the device: a new run of the app shows them too.
        fake->scheduler.advance(5000);
        // The outer brackets keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(fake->store.stores.value("kovalith").value("recentSearches").toArray(),
                 (QJsonArray{"kavarna", "pizza"}));
        view->press(centreOf("searchClose"));
        // Opened again at once, the empty box offers them.
        view->press(centreOf("searchBox"));
        QTRY_VERIFY_WITH_TIMEOUT(overlay()->isVisible(), 5000);
        QCOMPARE(shownRecent(), (QStringList{"kavarna", "pizza"}));
        view->press(centreOf("searchClose"));
        // A new screen on the same fake platform, so the recent searches have to survive the old
        // view.
        QVERIFY(showHome());
        view->press(centreOf("searchBox"));
        QTRY_VERIFY_WITH_TIMEOUT(overlay() && overlay()->isVisible(), 5000);
        QCOMPARE(shownRecent(), (QStringList{"kavarna", "pizza"}));
        QTRY_VERIFY_WITH_TIMEOUT(view->find("suggestionPanel")->height() > 0, 5000);
        saveScreenshot(QStringLiteral("search-recent"));

        view->press(centreOf(named("removeRecent0")));
        QCOMPARE(shownRecent(), QStringList{"pizza"});
        // The empty box closes when its input lets go (a switch took the focus); a choice opens it again.
        auto* box = view->find<SearchBox>("searchBox");
        // Takes the focus away without a tap elsewhere; the empty box then closes, while the
        // overlay with its recent searches stays.
        view->find("input")->setFocus(false);
        QTRY_VERIFY_WITH_TIMEOUT(!box->opened(), 5000);
        // After the removal the rows are numbered anew, so recent0 is now "pizza".
        view->press(centreOf(named("recent0")));
        QCOMPARE(box->getSearchString(), QStringLiteral("pizza"));
        QVERIFY(box->opened());
        // The earlier searches are still on record, so the newest is taken from the end.
        QCOMPARE(searchTargets().last(),
                 searchPath + "?fulltext=pizza&" + positionKeys + "&square=2000&prace=false");
        answerSearch(searchReply(1, 2));
        // The results take the panel's place.
        QVERIFY(shownRecent().isEmpty());
    }

    // The open-now switch: the search and the home list keep to open companies; an empty result says
    // why and has the way out.
    void openNowSwitch()
    {
        HomeScreen* screen = showHome();
        QVERIFY(screen);
        typeSearch(QStringLiteral("pekárna"));
        // Clears what building the screen has sent, so the first target after the tap is the
        // list's new request.
        fake->http.clear();
        view->press(centreOf("openNowSwitch"));
        QVERIFY(AppState::openNowOnly());
        QVERIFY(view->find("openNowSwitch")->property("checked").toBool());
        // The list under the search is asked for again, open companies only.
        QVERIFY2(fake->http.targets().value(0).startsWith("/json.2.0.5.php?") &&
                     fake->http.targets().value(0).endsWith("&otevreno=1"),
                 qPrintable(fake->http.targets().join(' ')));
        // The switch sits in the overlay but its state is shared: AppState and the home screen
        // under the search must both show it.
        QVERIFY(screen->openNowOnly());

        view->press(centreOf("searchBox"));
        QTRY_VERIFY_WITH_TIMEOUT(view->find("input")->hasActiveFocus(), 5000);
        view->press(centreOf("searchButton"));
        // The key otevreno is added when the switch is on and left out otherwise, as the last
        // search of this test shows.
        QCOMPARE(searchTargets(), QStringList{searchPath + "?fulltext=pek%C3%A1rna&" + positionKeys +
                                              "&square=2000&prace=false&otevreno=1"});
        answerSearch(searchReply(0, 0));
        QCOMPARE(view->find("nothingFoundHint")->property("text").toString(),
                 L::current().NOTHING_FOUND_OPEN_NOW_HINT());
        QQuickItem* wayOut = view->find("showClosedToo");
        QVERIFY(wayOut && wayOut->isVisible());
        // Laid out under the words with the next frame.
        QTRY_VERIFY_WITH_TIMEOUT(wayOut->y() > 0, 5000);
        saveScreenshot(QStringLiteral("search-open-now-empty"));

        // One tap does two things: it turns the switch off and sends the same text again, without
        // a press of the search button.
        view->press(centreOf(wayOut));
        QVERIFY(!AppState::openNowOnly());
        QVERIFY(!view->find("openNowSwitch")->property("checked").toBool());
        QCOMPARE(searchTargets().last(),
                 searchPath + "?fulltext=pek%C3%A1rna&" + positionKeys + "&square=2000&prace=false");
        answerSearch(searchReply(1, 2));
        QVERIFY(!view->find("nothingFound")->isVisible());
        QVERIFY(!screen->openNowOnly());
    }

    void listHeightOnBuildAndResize()
    {
        // s = 2: room for a footer of 110 px at first, 4 px more than the height once resized.
        view = std::make_unique<ScreenTestWindow>();
        // The overlay stands alone here, without a home screen, so its height is set by the test
        // and not by a header or footer.
        auto* built = qobject_cast<SearchOverlay*>(view->show("SearchOverlay { width: 480; height: 700 }"));
        QVERIFY(built);
        const double top = built->listTop();
        QVERIFY(top > 0);
        // With a list top of 150, for example, this gives 700 - 150 - 110 = 440.
        QCOMPARE(built->listHeight(), 700 - top - 110);
        QCOMPARE(results()->height(), built->listHeight());
        built->setHeight(600);
        // With the same top of 150 this is 454, so the list grows by 14 although the overlay
        // shrank by 100. The top must not move with the height, since the value read before the
        // resize is used again.
        QCOMPARE(built->listHeight(), 600 - top + 4);
        QCOMPARE(results()->height(), built->listHeight());
    }
};

int main(int argc, char* argv[])
{
    // The home screen's map runs on Qt WebEngine, which wants both before the application exists; as root
    // its sandbox cannot start.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    prepareMapView();
    QGuiApplication app(argc, argv);
    // Declared after the application, so any window the test still holds is destroyed while the
    // application exists.
    SearchOverlayTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "SearchOverlay_test.moc"
