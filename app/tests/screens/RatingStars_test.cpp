/*
 * Shows a star group from a QML snippet in an offscreen window and checks which pictures its stars
 * carry, where they stand and what a tap on one does. The data functions supply the rows, the test
 * of the same name builds a snippet from the row, and starsOf then reads the real star items out
 * of the shown group. The fake platform is made before a row runs and dropped after it, so the
 * alerts and tracked names counted in the tap test come from that one row.
 */
#include "ScreenTestWindow.h"
#include "data/tracking/Tracker.h"
#include "fakes/FakePlatform.h"
#include "visuals/RatingStar.h"
#include "visuals/RatingStars.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The stars the group shows, from the first.
QList<RatingStar*> starsOf(QQuickItem* group)
{
    // childItems() gives stacking order and may hold other items, so the cast picks the stars and
    // the sort fixes their places: index 0 is the star of rating 1, index 3 the star of rating 4.
    QList<RatingStar*> stars;
    for (QQuickItem* child : group->childItems()) {
        if (auto* star = qobject_cast<RatingStar*>(child))
            stars.append(star);
    }
    std::sort(stars.begin(), stars.end(),
              [](RatingStar* a, RatingStar* b) { return a->rating() < b->rating(); });
    return stars;
}

// A window that finds the views' module in the resources (Qt 6.4 does not look there by itself).
struct StarsWindow : ScreenTestWindow {
    StarsWindow() { engine().addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QByteArray number(double value)
{
    // The text goes straight into QML source, where the literal is spelled NaN; QByteArray::number
    // would write nan, which QML reads as an unknown name.
    return std::isnan(value) ? QByteArray("NaN") : QByteArray::number(value);
}

} // namespace

class RatingStarsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_platform = std::make_unique<FakePlatform>(); }
    void cleanup() { m_platform.reset(); }

    void showsFullHalfAndEmptyStars_data();
    void showsFullHalfAndEmptyStars();
    void followsANewRating();
    void spacesTheStarsByTheGroupWidth_data();
    void spacesTheStarsByTheGroupWidth();
    void ratesOnlyWhenInteractive_data();
    void ratesOnlyWhenInteractive();

private:
    std::unique_ptr<FakePlatform> m_platform;
};

void RatingStarsTest::showsFullHalfAndEmptyStars_data()
{
    QTest::addColumn<double>("rating");
    QTest::addColumn<QStringList>("expected");
    const QString f = QStringLiteral("star_full");
    const QString h = QStringLiteral("star_half");
    const QString e = QStringLiteral("star_empty");
    QTest::newRow("0") << 0.0 << QStringList{e, e, e, e, e};
    QTest::newRow("missing") << qQNaN() << QStringList{e, e, e, e, e};
    QTest::newRow("1") << 1.0 << QStringList{f, e, e, e, e};
    // A started star is never empty: 0.2 already gives a half. The rows 2.5 and 2.6 fix the other
    // edge, since a remainder of 0.5 is still a half and 0.6 fills the star.
    QTest::newRow("0.2") << 0.2 << QStringList{h, e, e, e, e};
    QTest::newRow("2.3") << 2.3 << QStringList{f, f, h, e, e};
    QTest::newRow("2.5") << 2.5 << QStringList{f, f, h, e, e};
    QTest::newRow("2.6") << 2.6 << QStringList{f, f, f, e, e};
    QTest::newRow("4.75") << 4.75 << QStringList{f, f, f, f, f};
    QTest::newRow("4.9") << 4.9 << QStringList{f, f, f, f, f};
    QTest::newRow("5") << 5.0 << QStringList{f, f, f, f, f};
}

// What the stars on screen show, not only what the group computes.
void RatingStarsTest::showsFullHalfAndEmptyStars()
{
    QFETCH(double, rating);
    QFETCH(QStringList, expected);
    StarsWindow screen;
    QQuickItem* group = screen.show("RatingStars { width: 100; rating: " + number(rating) + " }");
    QVERIFY(group);
    const QList<RatingStar*> stars = starsOf(group);
    QCOMPARE(stars.size(), 5);
    QStringList shown;
    for (RatingStar* star : stars)
        shown.append(star->texture());
    QCOMPARE(shown, expected);
}

// A recycled list row hands its stars another company's rating.
void RatingStarsTest::followsANewRating()
{
    StarsWindow screen;
    auto* group = qobject_cast<RatingStars*>(screen.show("RatingStars { width: 100; rating: 5 }"));
    QVERIFY(group);
    // Set after the window is shown, so the stars must change their pictures in place; the
    // textures are read straight afterwards, with no wait.
    group->setRating(1.5);
    QStringList shown;
    for (RatingStar* star : starsOf(group))
        shown.append(star->texture());
    QCOMPARE(shown, QStringList({"star_full", "star_half", "star_empty", "star_empty", "star_empty"}));
}

void RatingStarsTest::spacesTheStarsByTheGroupWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("starWidth");
    QTest::addColumn<QList<int>>("xs");
    // 100 / 7 = 14.29 gives stars 14 wide, and (100 - 70) / 4 = 7.5 gives gaps of 7, so the stars
    // stand 14 + 7 = 21 apart.
    QTest::newRow("100") << 100 << 14 << QList<int>{0, 21, 42, 63, 84};
    // 90 / 7 = 12.86 and (90 - 60) / 4 = 7.5: both truncated.
    QTest::newRow("90") << 90 << 12 << QList<int>{0, 19, 38, 57, 76};
    // Divides without a remainder: 84 / 7 = 12, (84 - 60) / 4 = 6, a step of 18.
    QTest::newRow("84") << 84 << 12 << QList<int>{0, 18, 36, 54, 72};
}

void RatingStarsTest::spacesTheStarsByTheGroupWidth()
{
    QFETCH(int, width);
    QFETCH(int, starWidth);
    QFETCH(QList<int>, xs);
    StarsWindow screen;
    QQuickItem* group = screen.show("RatingStars { width: " + QByteArray::number(width) + "; rating: 3 }");
    QVERIFY(group);
    const QList<RatingStar*> stars = starsOf(group);
    QCOMPARE(stars.size(), 5);
    QList<int> shownXs;
    for (RatingStar* star : stars) {
        QCOMPARE(star->width(), double(starWidth));
        // The height follows the picture's aspect ratio.
        QCOMPARE(int(star->height()), int(starWidth / star->aspectRatio()));
        shownXs.append(int(star->x()));
    }
    QCOMPARE(shownXs, xs);
    QCOMPARE(group->height(), stars.first()->height());
}

void RatingStarsTest::ratesOnlyWhenInteractive_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::newRow("detail screen") << true;
    QTest::newRow("list row") << false;
}

// Nobody is logged in, so a rating only asks the user to log in (and is tracked as such).
void RatingStarsTest::ratesOnlyWhenInteractive()
{
    QFETCH(bool, interactive);
    StarsWindow screen;
    QVERIFY(screen.show("Item { width: 480; height: 200\n"
                        "  RatingStars { objectName: 'stars'; x: 40; y: 50; width: 350; rating: 2;"
                        "    allowInteraction: " +
                        QByteArray(interactive ? "true" : "false") + " } }"));
    // The group is nested in an Item at 40, 50 here, so it is looked up by name, and the tap point
    // has to be mapped to the scene.
    auto* group = screen.find<RatingStars>("stars");
    QVERIFY(group);
    const QList<RatingStar*> stars = starsOf(group);
    QCOMPARE(stars.size(), 5);
    RatingStar* fourth = stars.at(3);
    QCOMPARE(fourth->rating(), 4);
    // At width 350 a star is 50 wide with gaps of 25, so the fourth one starts at 225 and its
    // centre lies at 40 + 250 = 290 across the window.
    screen.press(fourth->mapToScene(QPointF(fourth->width() / 2, fourth->height() / 2)));
    QCOMPARE(m_platform->analytics.names().count(Tracker::RATING_LOGGED_OUT), interactive ? 1 : 0);
    QCOMPARE(m_platform->alerts.visible().size(), interactive ? 1 : 0);
}

QTEST_MAIN(RatingStarsTest)
#include "RatingStars_test.moc"
