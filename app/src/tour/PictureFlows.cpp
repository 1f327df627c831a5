/*
 * Builds the steps in which an owner creates a company, has a message refused for lack of premium,
 * then goes through the menu to a company with premium and picks photos for its profile and offer
 * pictures. The photos are generated on first use in a temporary folder and handed to the photo
 * library dialog through the driver. The owner must be logged in already, and each step starts
 * where the one before ended.
 */
#include "tour/PictureFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/CompanyDataContainer.h"
#include "data/types/Company.h"
#include "tour/TourDriver.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {

// The photos the owner picks, written once per run.
QString tourPhoto(QSize size)
{
    // The folder is made on the first call and removed with its files when the program exits
    // normally. The size is in the file name, so the 2000 × 1500 photo that two steps pick is
    // written once, as photo-2000x1500.jpg.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("photo-%1x%2.jpg").arg(size.width()).arg(size.height()));
    if (!QFile::exists(file))
        TourDriver::writeTestPhoto(file, size);
    return file;
}

// Scrolls the shown editor's page by `fraction` of what it can scroll.
void scrollEditor(TourDriver& t, double fraction)
{
    // The scrollable length is the content's height less the page's: 1800 in a page of 1000 gives
    // 800, so fraction 1 scrolls to 800 and 0.5 to 400. Content shorter than the page would give a
    // negative length, which max turns into 0.
    if (QQuickItem* page = t.find(QStringLiteral("editorScroller")))
        page->setProperty("contentY", std::max(0.0, page->property("contentHeight").toDouble() - page->height()) * fraction);
}

} // namespace

QList<TourDriver::Step> PictureFlows::pictureFlows()
{
    if (qEnvironmentVariable("VELMORA_TOUR_LOGIN").split(QLatin1Char(' ')).size() != 2)
        return {};
    const auto tap = [](const char* name) { return [name](TourDriver& t) { t.tap(t.find(QLatin1String(name))); }; };
    const auto pick = [](QSize size) {
        return [size](TourDriver& t) {
            if (!t.choosePhoto(tourPhoto(size)))
                t.fail(QStringLiteral("no photo library dialog"));
        };
    };
    return {
        {QStringLiteral("new company"), Main::NEW_ITEM_SCREEN, [](TourDriver&) { AppState::showScreen(Main::NEW_ITEM_SCREEN); },
         1200},
        {QStringLiteral("new company typed"), Main::NEW_ITEM_SCREEN,
         [](TourDriver& t) {
             t.screen()->setProperty("nazev", QStringLiteral("Kavárna Na Rohu"));
             t.screen()->setProperty("ico", QStringLiteral("11223344"));
             t.screen()->setProperty("popis", QStringLiteral("Káva, dorty a snídaně celý den."));
         }},
        {QStringLiteral("hub without premium"), Main::EDIT_ITEM_HUB_SCREEN, tap("saveButton"), 3000},
        // The new company has no premium, so the service refuses its message; the hub says why.
        {QStringLiteral("message without premium"), Main::SEND_PUSH_SCREEN,
         [](TourDriver& t) {
             AppState::showScreen(Main::SEND_PUSH_SCREEN);
             // screen() is asked only when the timer fires, so that the text lands on the message
             // screen and not on the one it replaces.
             QTimer::singleShot(900, &t,
                                [&t] { t.screen()->setProperty("input", QStringLiteral("Otevíráme!")); });
         },
         1500},
        {QStringLiteral("message refused"), Main::EDIT_ITEM_HUB_SCREEN, tap("sendButton"), 2500},
        {QStringLiteral("hub after the refusal"), Main::EDIT_ITEM_HUB_SCREEN, nullptr, 3000},
        {QStringLiteral("home for the menu"), Main::HOME_SCREEN, tap("backArrow"), 1200},
        {QStringLiteral("my companies in the menu"), Main::HOME_SCREEN, tap("menuButton"), 1200},
        {QStringLiteral("hub with premium"), Main::EDIT_ITEM_HUB_SCREEN,
         [](TourDriver& t) {
             const Company* company =
                 CompanyDataContainer::defaultInstance().find(TourDriver::ownPremiumCompany());
             // Entries are matched by title, so the company's place in the menu does not matter.
             // An index without an entry is passed over, up to 19, and a company that was not
             // found skips the loop and ends in the failure below.
             for (int i = 0; company && i < 20; ++i) {
                 QQuickItem* entry = t.find(QStringLiteral("entry%1").arg(i));
                 if (entry && entry->property("title").toString() == company->name()) {
                     t.tap(entry);
                     return;
                 }
             }
             t.fail(QStringLiteral("no menu entry of a company with premium"));
         },
         1500},
        {QStringLiteral("profile picture"), Main::EDIT_COMPANY_PICTURE_SCREEN, tap("tile_selectPic"), 1200},
        {QStringLiteral("photo library"), Main::EDIT_COMPANY_PICTURE_SCREEN, tap("pictureButton"), 1200},
        {QStringLiteral("crop window on a portrait photo"), Main::EDIT_COMPANY_PICTURE_SCREEN, pick({1500, 2000}), 2500},
        {QStringLiteral("crop window dragged down"), Main::EDIT_COMPANY_PICTURE_SCREEN,
         [](TourDriver& t) {
             // In a scroller 500 high the drag starts at 150 and moves down by 100.
             QQuickItem* scroller = t.find(QStringLiteral("logoScroller"));
             t.drag(scroller, QPointF(scroller->width() / 2, scroller->height() * 0.3), QPointF(0, scroller->height() * 0.2));
         },
         1200},
        {QStringLiteral("profile picture saved"), Main::EDIT_COMPANY_PICTURE_SCREEN,
         [](TourDriver& t) {
             // The page is scrolled to its end first to bring the save button into view, and the
             // tap waits 300 ms for that.
             scrollEditor(t, 1);
             QTimer::singleShot(300, &t, [&t] { t.tap(t.find(QStringLiteral("saveButton"))); });
         },
         3000},
        {QStringLiteral("hub after the picture"), Main::EDIT_ITEM_HUB_SCREEN, tap("alertButton0"), 1200},
        {QStringLiteral("profile picture again"), Main::EDIT_COMPANY_PICTURE_SCREEN, tap("tile_selectPic"), 1200},
        {QStringLiteral("crop window on a landscape photo"), Main::EDIT_COMPANY_PICTURE_SCREEN,
         [pick](TourDriver& t) {
             t.tap(t.find(QStringLiteral("pictureButton")));
             pick({2000, 1500})(t);
         },
         2500},
        {QStringLiteral("hub before the offer"), Main::EDIT_ITEM_HUB_SCREEN, tap("backArrow"), 1000},
        {QStringLiteral("offer picture"), Main::EDIT_COMPANY_OFFER_SCREEN,
         [pick](TourDriver& t) {
             t.tap(t.find(QStringLiteral("tile_setOffer")));
             // The editor gets 900 ms to open before its button is tapped. The lambda holds its
             // own copy of pick, as it runs after this action has returned.
             QTimer::singleShot(900, &t, [&t, pick] {
                 t.tap(t.find(QStringLiteral("pictureButton")));
                 pick({2000, 1500})(t);
             });
         },
         3000},
        {QStringLiteral("offer picture scrolled"), Main::EDIT_COMPANY_OFFER_SCREEN, [](TourDriver& t) { scrollEditor(t, 1); },
         900},
        {QStringLiteral("hub after the offer"), Main::EDIT_ITEM_HUB_SCREEN, tap("backArrow"), 1200},
    };
}
