/*
 * Checks the app's basic visual items against real and generated atlases: picture sizing, drawn
 * pixels, touch areas, caption layout, atlas contents and link lookup. A test with a table gets
 * its rows from the _data function of the same name, and init() and cleanup() surround every row,
 * so no row inherits another's FakePlatform. Tests of drawing or input show a QML snippet in a
 * ScreenTestWindow, find the item by objectName where needed, then change or press it. Sizing
 * tests use the small generated atlas, whose numbers are known in advance. Atlas tests parse the
 * embedded XML on their own, so AssetsManager is not judged by its own reading.
 */
#include "ScreenTestWindow.h"
#include "fakes/FakePlatform.h"
#include "graphics/AssetsManager.h"
#include "renderer/HyperlinkTextFieldTextRenderer.h"
#include "visuals/ResizableImage.h"
#include "visuals/TextureButton.h"
#include "visuals/TextureLabelButton.h"

#include <QFile>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

namespace {

// The icons the first screens draw (the home list, its header, footer and menu): the atlas decoded at start.
const QStringList mainAtlasNames = {"logotyp_yellow",
                                    "list_icon",
                                    "whiteDot",
                                    "backArrow_white",
                                    "sign_orange",
                                    "sign_white",
                                    "mapPin_orange",
                                    "mapPin_white",
                                    "arrow_white",
                                    "opicka",
                                    "circle",
                                    "star_full",
                                    "star_half",
                                    "star_empty",
                                    "heart_full",
                                    "heart_empty",
                                    "cross",
                                    "magnifier_white",
                                    "searchField_left",
                                    "searchField_middle",
                                    "searchField_right",
                                    "password",
                                    "user",
                                    "login",
                                    "plus",
                                    "lookup"};
// The other icons (the detail's, the editors'), in an atlas of their own behind the first screens'.
const QStringList laterIconNames = {"plusCircle",
                                    "pin",
                                    "phone",
                                    "email",
                                    "home",
                                    "facebook",
                                    "instagram",
                                    "twitter",
                                    "monkeyPin",
                                    "premium",
                                    "vlastovka",
                                    "suitcase",
                                    "camera",
                                    "globe",
                                    "clock",
                                    "monkeyYellow"};
// The large pictures, in an atlas of their own behind the icons'.
const QStringList picturesAtlasNames = {"circle_huge", "blurOffer", "blurMap", "tutorialOverlay"};
// Compared as a set with the names in tutorial_screens.xml, so order is free, but a name added on
// one side only fails the test.
const QStringList tutorialAtlasNames = {"search", "map", "fav", "notif", "comp"};

// One SubTexture entry, with its rectangle in pixels of the atlas picture.
struct Region {
    QString name;
    QRect rect;
};

// The regions of an embedded atlas description, read straight from its XML.
QList<Region> readDescription(const QString& path)
{
    QList<Region> regions;
    QFile file(path);
    // A description that can't be opened gives an empty list, not an error, so callers have to
    // notice that themselves: one compares the names with a filled list, the other checks
    // isEmpty().
    if (!file.open(QIODevice::ReadOnly))
        return regions;
    QXmlStreamReader xml(&file);
    // atEnd() also turns true after a parse error, so broken XML ends the loop and the regions
    // read up to there are returned.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("SubTexture")) {
            // An absent or non-numeric attribute becomes 0 through toInt(), so a faulty entry
            // still appears in the list, with a zero in its rectangle.
            const QXmlStreamAttributes a = xml.attributes();
            regions.append(
                {a.value("name").toString(), QRect(a.value("x").toInt(), a.value("y").toInt(),
                                                   a.value("width").toInt(), a.value("height").toInt())});
        }
    }
    return regions;
}

// Tells a blank picture from a drawn one by looking for a single pixel with alpha above 0. A null
// image has no rows to scan and counts as blank; an image without an alpha channel counts as
// drawn, because its pixels read as opaque.
bool hasVisiblePixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

} // namespace

// QTest runs the private slots in the order they are declared. A _data slot is called once ahead
// of its test, before init() has run for the first row, so m_platform is null while a table is
// being built.
class VisualBlocksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void imageKeepsItsAspectRatioWhicheverSideIsSet();
    void anotherRegionKeepsTheWidth();
    void drawsItsRegionOfTheAtlas_data();
    void drawsItsRegionOfTheAtlas();
    void firstRegionGivesItsOwnSizeUnlessASideWasSet_data();
    void firstRegionGivesItsOwnSizeUnlessASideWasSet();

    void buttonReactsInsideItsTouchArea_data();
    void buttonReactsInsideItsTouchArea();

    void captionIsCentredUnderItsIcon_data();
    void captionIsCentredUnderItsIcon();

    void atlasHoldsExactlyTheNamesTheAppAsksFor_data();
    void atlasHoldsExactlyTheNamesTheAppAsksFor();
    void atlasRegionsKeepApart_data();
    void atlasRegionsKeepApart();
    void iconsAtlasServesTheLargePicturesToo();
    void unknownNameLogsAndShowsNothing();
    void imageProviderServesRegions_data();
    void imageProviderServesRegions();

    void linkAt_data();
    void linkAt();
    void tappedLinkOpensOutsideTheApp_data();
    void tappedLinkOpensOutsideTheApp();

private:
    // Lives for one test row: made in init(), destroyed in cleanup().
    std::unique_ptr<FakePlatform> m_platform;
    // Holds the generated atlas files and deletes them when destroyed. It is declared before
    // m_testAtlas, so the atlas goes first, while its files still exist.
    QTemporaryDir m_dir;
    // Built once and shared by the sizing tests, which only read from it.
    std::unique_ptr<AssetsManager> m_testAtlas;
};

// A small atlas of known sizes: "wide" 40 × 20 and "tall" 10 × 40.
void VisualBlocksTest::initTestCase()
{
    // A failed check in initTestCase() keeps the tests from running at all, so none of them meets
    // a null m_testAtlas.
    QVERIFY(m_dir.isValid());
    // Big enough for both regions: "wide" covers x 2 to 41 and y 2 to 21, "tall" covers x 44 to 53
    // and y 2 to 41. One colour will do, since the tests using this atlas compare sizes and not
    // pixels.
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_dir.filePath("test_atlas.png")));
    QFile xml(m_dir.filePath("test_atlas.xml"));
    QVERIFY(xml.open(QIODevice::WriteOnly));
    xml.write("<TextureAtlas imagePath=\"test_atlas.png\">\n"
              "  <SubTexture name=\"wide\" x=\"2\" y=\"2\" width=\"40\" height=\"20\"/>\n"
              "  <SubTexture name=\"tall\" x=\"44\" y=\"2\" width=\"10\" height=\"40\"/>\n"
              "</TextureAtlas>");
    // Closing flushes the buffered text to disk; the manager on the next line opens the same file
    // by its path and could otherwise read an incomplete description.
    xml.close();
    m_testAtlas = std::make_unique<AssetsManager>(m_dir.filePath("test_atlas.xml"));
}

void VisualBlocksTest::init()
{
    // Has to exist before the test body creates items, because sizes such as the caption's default
    // gap of 10 are expected at the scale set here.
    m_platform = std::make_unique<FakePlatform>();
    m_platform->device.m_dpi = 196; // scale 1
}

void VisualBlocksTest::cleanup()
{
    // Destroys the fake before init() makes the next one. Without this, the assignment in init()
    // would construct the new fake first and run the old one's destructor after it, so two would
    // overlap.
    m_platform.reset();
}

// The side set last wins and the other follows from the region's ratio, 40 / 20 = 2: width 30
// gives height 15, then height 30 gives width 60.
void VisualBlocksTest::imageKeepsItsAspectRatioWhicheverSideIsSet()
{
    ResizableImage image;
    image.setRegion(m_testAtlas->getTexture("wide"));
    QCOMPARE(image.size(), QSizeF(40, 20));
    image.setWidth(30);
    QCOMPARE(image.size(), QSizeF(30, 15));
    image.setHeight(30);
    QCOMPARE(image.size(), QSizeF(60, 30));
    // Whole pixels, truncated.
    image.setWidth(25.9);
    // Both sides drop their fraction: 25.9 becomes 25, and 25 / 2 = 12.5 becomes 12. Rounding
    // would give 26 and 13.
    QCOMPARE(image.size(), QSizeF(25, 12));
}

// Changing the region keeps the width and works out the height anew. "wide" at width 30 is 15
// high; "tall" has the ratio 10 / 40 = 0.25, so the height becomes 30 / 0.25 = 120. Neither the
// old height nor the new region's own 10 × 40 is used.
void VisualBlocksTest::anotherRegionKeepsTheWidth()
{
    ResizableImage image;
    image.setRegion(m_testAtlas->getTexture("wide"));
    image.setWidth(30);
    image.setRegion(m_testAtlas->getTexture("tall"));
    QCOMPARE(image.size(), QSizeF(30, 120));
    QCOMPARE(image.aspectRatio(), 0.25);
}

void VisualBlocksTest::drawsItsRegionOfTheAtlas_data()
{
    QTest::addColumn<QString>("atlas");
    QTest::addColumn<QString>("texture");
    QTest::newRow("icon") << "assets"
                          << "opicka";
    QTest::newRow("tutorial screenshot") << "tutorial"
                                         << "fav";
}

// At its own size the picture on screen is the region's pixels, not a neighbour's or a stretched atlas.
void VisualBlocksTest::drawsItsRegionOfTheAtlas()
{
    QFETCH(QString, atlas);
    QFETCH(QString, texture);
    // The window has to hold the whole picture plus its offset of 10, 20, because shown.pixel()
    // below is defined only for points inside the grabbed image.
    ScreenTestWindow screen(QSize(600, 1000));
    QVERIFY(screen.show("Rectangle { width: 600; height: 1000; color: 'black';"
                        "    Native.ResizableImage { x: 10; y: 20; atlas: '" +
                        atlas.toUtf8() + "'; texture: '" + texture.toUtf8() + "' } }"));
    // Item coordinates are used directly as pixel positions in the grab, which holds when the
    // device pixel ratio is 1.
    const QImage shown = screen.window().grabWindow().convertToFormat(QImage::Format_RGB32);
    // The region composited over black, as the window shows it.
    const QImage region = AssetsManager::forProvider(atlas)->getTexture(texture).image();
    QImage expected(region.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    // The temporary painter is destroyed at the end of this statement, which finishes the painting
    // before the pixels of expected are read.
    QPainter(&expected).drawImage(0, 0, region);
    int differing = 0;
    // Every fourth pixel in both directions is enough to reveal a wrong or stretched region, and
    // costs a sixteenth of the reads.
    for (int y = 0; y < expected.height(); y += 4) {
        for (int x = 0; x < expected.width(); x += 4) {
            const QRgb a = expected.pixel(x, y);
            const QRgb b = shown.pixel(10 + x, 20 + y);
            // Blending on screen may round differently from QPainter, so a channel may differ by
            // up to 8 of 255 before the pixel counts as wrong.
            if (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8 ||
                qAbs(qBlue(a) - qBlue(b)) > 8)
                ++differing;
        }
    }
    QCOMPARE(differing, 0);
}

// QML may set the size before or after the texture; the result is the same.
void VisualBlocksTest::firstRegionGivesItsOwnSizeUnlessASideWasSet_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QSizeF>("expected");
    // The expected sizes come from the atlas itself, so a redrawn icon needs no change here.
    const QSize own = AssetsManager::defaultInstance().getTexture("searchField_left").size();
    // The cast avoids integer division, which would cut the ratio to a whole number and spoil the
    // expected sizes below.
    const double ratio = double(own.width()) / own.height();
    QTest::newRow("own size") << QByteArray("Native.ResizableImage { texture: \"searchField_left\" }")
                              << QSizeF(own);
    // int() repeats the item's truncation to whole pixels. A region of 20 × 30, for example, has
    // the ratio 0.667, and a width of 30 then asks for a height of 45.
    QTest::newRow("width first") << QByteArray(
                                        "Native.ResizableImage { width: 30; texture: \"searchField_left\" }")
                                 << QSizeF(30, int(30 / ratio));
    QTest::newRow("width after") << QByteArray(
                                        "Native.ResizableImage { texture: \"searchField_left\"; width: 30 }")
                                 << QSizeF(30, int(30 / ratio));
    QTest::newRow("height first")
        << QByteArray("Native.ResizableImage { height: 30; texture: \"searchField_left\" }")
        << QSizeF(int(30 * ratio), 30);
}

// The snippet's root is the image itself, so show() returns the item to measure.
void VisualBlocksTest::firstRegionGivesItsOwnSizeUnlessASideWasSet()
{
    QFETCH(QByteArray, qml);
    QFETCH(QSizeF, expected);
    ScreenTestWindow screen;
    QQuickItem* image = screen.show(qml);
    QVERIFY(image);
    QCOMPARE(image->size(), expected);
}

// The rows bracket the edge of the touch area, which reaches past the picture. At side 30, an
// offset of 36 lies 6 px beyond the right or bottom edge and still reacts, while 40 below does
// not; above, the limit falls between 7 and 9 px. The rows at side 60 check that the area is laid
// out again after a resize.
void VisualBlocksTest::buttonReactsInsideItsTouchArea_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("offset"); // from the picture's top left
    QTest::addColumn<bool>("triggers");
    QTest::newRow("on the picture") << 30 << QPoint(15, 15) << true;
    QTest::newRow("5 px left") << 30 << QPoint(-5, 15) << true;
    QTest::newRow("20 px left") << 30 << QPoint(-20, 15) << false;
    QTest::newRow("7 px above") << 30 << QPoint(15, -7) << true;
    QTest::newRow("9 px above") << 30 << QPoint(15, -9) << false;
    QTest::newRow("6 px right") << 30 << QPoint(36, 15) << true;
    QTest::newRow("6 px below") << 30 << QPoint(15, 36) << true;
    QTest::newRow("10 px below") << 30 << QPoint(15, 40) << false;
    QTest::newRow("resized: 14 px left") << 60 << QPoint(-14, 30) << true;
    QTest::newRow("resized: 20 px left") << 60 << QPoint(-20, 30) << false;
}

void VisualBlocksTest::buttonReactsInsideItsTouchArea()
{
    QFETCH(int, side);
    QFETCH(QPoint, offset);
    QFETCH(bool, triggers);
    ScreenTestWindow screen;
    // Placed 100 px from the left and top, so that presses up to 20 px outside the picture still
    // fall within the window.
    QVERIFY(screen.show("Item { Native.TextureButton {"
                        "    objectName: 'button'; x: 100; y: 100; texture: 'plusCircle'; width: 30 } }"));
    auto* button = screen.find<TextureButton>("button");
    QVERIFY(button);
    // The picture is square, which is why setting only the width to side must make both sides
    // equal below.
    QCOMPARE(button->size(), QSizeF(30, 30));
    // The touch area follows a later change of size.
    button->setWidth(side);
    QCOMPARE(button->size(), QSizeF(side, side));
    // Created after the resize and before the press, so it counts the signals of this one press.
    QSignalSpy triggered(button, &TextureButton::triggered);
    screen.press(QPointF(100, 100) + offset);
    QCOMPARE(triggered.count(), triggers ? 1 : 0);
}

// The last column states whether the caption should be wider than its icon. The test verifies it,
// so a change of font can't quietly turn a "wider" row into a narrow one.
void VisualBlocksTest::captionIsCentredUnderItsIcon_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("iconWidth");
    QTest::addColumn<int>("gap");
    QTest::addColumn<bool>("wider");
    QTest::newRow("narrower than the icon") << "OK" << 100 << 10 << false;
    QTest::newRow("wider than the icon") << "Activate your premium" << 40 << 10 << true;
    QTest::newRow("wider, another gap") << "Opening hours" << 40 << 25 << true;
}

// The caption is laid out again after each change: text, size and gap are all set after the button exists.
void VisualBlocksTest::captionIsCentredUnderItsIcon()
{
    QFETCH(QString, label);
    QFETCH(int, iconWidth);
    QFETCH(int, gap);
    QFETCH(bool, wider);
    ScreenTestWindow screen;
    QVERIFY(screen.show("Item { Native.TextureLabelButton {"
                        "    objectName: 'tile'; x: 200; y: 50; texture: 'camera'; label: 'x' } }"));
    auto* tile = screen.find<TextureLabelButton>("tile");
    QVERIFY(tile);
    QQuickItem* caption = tile->caption();
    QVERIFY(caption);
    // The defaults are checked before the setters below replace the gap.
    QCOMPARE(tile->gap(), 10); // 10 × scale
    QCOMPARE(tile->textFormat().pixelSize(), 20);

    tile->setLabel(label);
    tile->setWidth(iconWidth);
    tile->setGap(gap);

    const double captionWidth = caption->property("contentWidth").toDouble();
    QVERIFY(captionWidth > 0);
    // The caption's box must fit its text exactly; in a wider box, centring the box would not
    // prove that the glyphs are centred.
    QCOMPARE(caption->width(), captionWidth);
    QCOMPARE(captionWidth > iconWidth, wider);
    // Both rectangles are mapped to the scene, so the comparison does not depend on which item is
    // the caption's parent.
    const QRectF icon = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
    const QRectF text = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
    // A wide caption sticks out equally on both sides. With the icon at x 200 and 40 wide, the
    // centre is 220, so a caption 180 wide would run from 130 to 310.
    QCOMPARE(text.center().x(), icon.center().x());
    // The gap starts at the tile's own bottom edge, so the caption lies outside the tile's height.
    QCOMPARE(text.top(), icon.bottom() + gap);
}

// A new icon has to be entered both in its atlas and in the matching list of names above, or its
// row fails.
void VisualBlocksTest::atlasHoldsExactlyTheNamesTheAppAsksFor_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("imagePath");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("velmora_assets") << ":/atlases/velmora_assets.xml"
                                    << "velmora_assets.png" << mainAtlasNames;
    QTest::newRow("velmora_later_icons") << ":/atlases/velmora_later_icons.xml"
                                         << "velmora_later_icons.png" << laterIconNames;
    QTest::newRow("velmora_pictures") << ":/atlases/velmora_pictures.xml"
                                      << "velmora_pictures.png" << picturesAtlasNames;
    QTest::newRow("tutorial_screens") << ":/atlases/tutorial_screens.xml"
                                      << "tutorial_screens.png" << tutorialAtlasNames;
}

// Catches an icon that is missing or misnamed, and one drawn empty.
void VisualBlocksTest::atlasHoldsExactlyTheNamesTheAppAsksFor()
{
    QFETCH(QString, description);
    QFETCH(QString, imagePath);
    QFETCH(QStringList, names);
    const QList<Region> regions = readDescription(description);
    QSet<QString> inAtlas;
    for (const Region& r : regions)
        inAtlas.insert(r.name);
    QCOMPARE(regions.size(), inAtlas.size()); // no name twice
    // Set equality catches both directions: a name the list expects but the atlas lacks, and one
    // the atlas holds but the list doesn't.
    QCOMPARE(inAtlas, QSet<QString>(names.begin(), names.end()));

    QFile file(description);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A plain text search, so the attribute must be written with double quotes and no spaces
    // around the equals sign.
    QVERIFY(file.readAll().contains("imagePath=\"" + imagePath.toUtf8() + "\""));

    AssetsManager atlas(description);
    for (const QString& name : names) {
        const AtlasRegion region = atlas.getTexture(name);
        QVERIFY2(region.isValid(), qPrintable(name));
        // A region can be valid and still fully transparent, so its pixels are checked too. The
        // message names the icon, which the loop would otherwise hide.
        QVERIFY2(hasVisiblePixels(region.image()), qPrintable(name + " is blank"));
    }
}

// Screens ask the icons' atlas for every name; the other icons and the large pictures come from atlases of
// their own, which the home list never needs.
void VisualBlocksTest::iconsAtlasServesTheLargePicturesToo()
{
    // Kept as a reference because its address is compared with region.atlas() below.
    AssetsManager& icons = AssetsManager::defaultInstance();
    for (const QString& name : laterIconNames + picturesAtlasNames) {
        const AtlasRegion region = icons.getTexture(name);
        QVERIFY2(region.isValid(), qPrintable(name));
        // The lookup goes through icons, but the region must report another manager as its owner,
        // which shows that the picture was not packed into the first atlas.
        QVERIFY2(region.atlas() != &icons, qPrintable(name));
        QVERIFY2(hasVisiblePixels(region.image()), qPrintable(name + " is blank"));
        // names() has to list what the other atlases hold as well, not just the regions of its own
        // picture.
        QVERIFY(icons.names().contains(name));
    }
    // The counterpart: a name from the main atlas is served by that atlas itself.
    QCOMPARE(icons.getTexture(QStringLiteral("heart_full")).atlas(), &icons);
    QVERIFY(!icons.getTexture(QStringLiteral("noSuchIcon")).isValid());
}

void VisualBlocksTest::atlasRegionsKeepApart_data()
{
    QTest::addColumn<QString>("description");
    QTest::newRow("velmora_assets") << ":/atlases/velmora_assets.xml";
    QTest::newRow("velmora_later_icons") << ":/atlases/velmora_later_icons.xml";
    QTest::newRow("velmora_pictures") << ":/atlases/velmora_pictures.xml";
    QTest::newRow("tutorial_screens") << ":/atlases/tutorial_screens.xml";
}

// Inside the picture, and at least 2 px apart, so smoothing never samples a neighbour.
void VisualBlocksTest::atlasRegionsKeepApart()
{
    QFETCH(QString, description);
    const QList<Region> regions = readDescription(description);
    // Without this check, an unreadable description would leave the loops below nothing to do and
    // the test would pass.
    QVERIFY(!regions.isEmpty());
    // The picture is expected beside its description under the same base name. replace() edits in
    // place, so it works on a copy.
    const QImage picture(QString(description).replace(".xml", ".png"));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() <= 2048 && picture.height() <= 2048);
    for (qsizetype i = 0; i < regions.size(); ++i) {
        QVERIFY2(picture.rect().contains(regions[i].rect), qPrintable(regions[i].name));
        // Starting at i + 1 compares each pair once and never a region with itself.
        for (qsizetype j = i + 1; j < regions.size(); ++j) {
            // Both rectangles grow by 1 px on every side and must still not meet. A region ending
            // at x 41 grows to 42; a neighbour starting at 44 grows to 43 and passes, with 2 px
            // between them, while one starting at 43 grows to 42 and fails.
            const bool apart =
                !regions[i].rect.adjusted(-1, -1, 1, 1).intersects(regions[j].rect.adjusted(-1, -1, 1, 1));
            QVERIFY2(apart, qPrintable(regions[i].name + " touches " + regions[j].name));
        }
    }
}

// An unknown name is logged and leaves an empty item; the app goes on.
void VisualBlocksTest::unknownNameLogsAndShowsNothing()
{
    // The expected message has to be announced before the call that logs it, and the test fails if
    // it never arrives with exactly this text.
    QTest::ignoreMessage(QtCriticalMsg, "AssetsManager -> texture'nope' is null. Deal with it!");
    QVERIFY(!AssetsManager::defaultInstance().getTexture("nope").isValid());
    // An invalid region must still answer image(), with a null image.
    QVERIFY(AssetsManager::defaultInstance().getTexture("nope").image().isNull());

    QTest::ignoreMessage(QtCriticalMsg, "AssetsManager -> texture'heart_ful' is null. Deal with it!");
    // Showing the button gives two messages, one from the atlas lookup and one from the item that
    // asked for the texture.
    QTest::ignoreMessage(QtCriticalMsg, "ResizableImage -> texture 'heart_ful' is null. Deal with it!");
    ScreenTestWindow screen;
    QVERIFY(screen.show(
        "Item { Native.TextureButton { objectName: 'button'; x: 100; y: 100; texture: 'heart_ful' } }"));
    auto* button = screen.find<TextureButton>("button");
    QVERIFY(button);
    QCOMPARE(button->size(), QSizeF(0, 0));
    QSignalSpy triggered(button, &TextureButton::triggered);
    // With no picture there must be no touch area either, so even a press exactly at the item's
    // position triggers nothing.
    screen.press(QPointF(100, 100));
    QCOMPARE(triggered.count(), 0);

    // Once given a name the atlas holds, it shows that region.
    button->setTexture("heart_full");
    // The failed lookup must not count as a size set by hand: the first valid region still brings
    // its own size.
    QCOMPARE(button->size(), QSizeF(AssetsManager::defaultInstance().getTexture("heart_full").size()));
}

void VisualBlocksTest::imageProviderServesRegions_data()
{
    QTest::addColumn<QString>("atlas");
    QTest::addColumn<QString>("name");
    QTest::newRow("icon") << "assets"
                          << "heart_full";
    QTest::newRow("tutorial") << "tutorial"
                              << "map";
}

void VisualBlocksTest::imageProviderServesRegions()
{
    QFETCH(QString, atlas);
    QFETCH(QString, name);
    const QString source = "image://" + atlas + "/" + name;
    // Looked up here, with the platform installed: the tutorial's atlas is the interface language's.
    const QSize size = AssetsManager::forProvider(atlas)->getTexture(name).size();
    // Rules out a failed lookup, whose empty size would make the comparison at the end worthless.
    QVERIFY(!size.isEmpty());
    ScreenTestWindow screen;
    QQuickItem* image = screen.show("Image { source: \"" + source.toUtf8() + "\" }");
    QVERIFY(image);
    // Read straight after show() with no waiting, so the picture has to be loaded by then.
    QCOMPARE(image->property("status").toInt(), 1); // Image.Ready
    // The snippet sets no sourceSize, so the property reports the size of the picture the provider
    // delivered.
    QCOMPARE(image->property("sourceSize").toSize(), size);
}

// The index counts characters of the displayed text, not of the markup. "see here now" has the
// link's "h" at 4, so 4 and 5 hit it, while 3 is the space before it and 9 is the "n" of "now".
void VisualBlocksTest::linkAt_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("link");
    QTest::newRow("double quotes") << "see <a href=\"http://a.cz/x\">here</a> now" << 5 << "http://a.cz/x";
    QTest::newRow("single quotes") << "see <a href='http://a.cz/y'>here</a> now" << 4 << "http://a.cz/y";
    QTest::newRow("single quotes, then a double-quoted attribute")
        << "<a href='http://a.cz/z' class=\"c\">go</a>" << 0 << "http://a.cz/z";
    QTest::newRow("before the link") << "see <a href=\"http://a.cz/x\">here</a>" << 3 << "";
    QTest::newRow("after the link") << "see <a href=\"http://a.cz/x\">here</a> now" << 9 << "";
    // The text shows as "a & b <link": "<" is at 6 and "l" at 7, so 7 is the first index inside
    // the link and the next row's 6 is the last one before it.
    QTest::newRow("entities before the link count as one character each")
        << "a &amp; b &lt;<a href=\"http://a.cz/e\">link</a>" << 7 << "http://a.cz/e";
    QTest::newRow("the entity just before the link")
        << "a &amp; b &lt;<a href=\"http://a.cz/e\">link</a>" << 6 << "";
    // Shown as "R&D shop more", the link covers 0 to 7 and 9 is the "m" of "more". Counting the
    // entity as five characters would stretch the link to 11 and wrongly include it.
    QTest::newRow("entity inside the link, index after it")
        << "<a href=\"http://a.cz/e\">R&amp;D shop</a> more" << 9 << "";
    QTest::newRow("tag without href") << "<a name=\"top\">anchor</a>" << 2 << "";
    QTest::newRow("other tag inside the link") << "<a href=\"http://a.cz/b\"><b>bold</b></a>" << 1 << "";
    // The tag's whole name has to match; beginning with "a" is not enough.
    QTest::newRow("not an a tag") << "<abbr href=\"http://a.cz/x\">abbr</abbr>" << 1 << "";
    QTest::newRow("unquoted href") << "<a href=http://a.cz/x>here</a>" << 1 << "";
    QTest::newRow("unclosed address") << "<a href=\"http://a.cz/x>here</a>" << 1 << "";
    QTest::newRow("plain text") << "no links at all" << 3 << "";
    QTest::newRow("past the end") << "<a href=\"http://a.cz/x\">here</a>" << 40 << "";
}

void VisualBlocksTest::linkAt()
{
    QFETCH(QString, html);
    QFETCH(int, index);
    QFETCH(QString, link);
    QCOMPARE(HyperlinkTextFieldTextRenderer::linkAt(html, index), link);
}

void VisualBlocksTest::tappedLinkOpensOutsideTheApp_data()
{
    QTest::addColumn<bool>("isHTML");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("html") << true << QStringList{"http://velmora.app/x"};
    QTest::newRow("plain text") << false << QStringList{};
}

// The same markup is tapped in both modes, and only the HTML mode may hand the address to the
// platform's URL opener, here a fake that records it.
void VisualBlocksTest::tappedLinkOpensOutsideTheApp()
{
    QFETCH(bool, isHTML);
    QFETCH(QStringList, opened);
    ScreenTestWindow screen;
    QVERIFY(screen.show("Item { Native.HyperlinkTextFieldTextRenderer {"
                        "    objectName: 'text'; width: 300; font.pixelSize: 20;"
                        "    text: 'Visit <a href=\"http://velmora.app/x\">our site</a> today' } }"));
    auto* text = screen.find<HyperlinkTextFieldTextRenderer>("text");
    QVERIFY(text);
    text->setIsHTML(isHTML);
    // Makes sure the text has been laid out, since a zero height would put both presses on the
    // item's top edge.
    QVERIFY(text->implicitHeight() > 0);
    const double line = text->implicitHeight() / 2;
    // The middle of "our site", then the word after it.
    screen.press(QPointF(110, line));
    QCOMPARE(m_platform->urlOpener.opened, opened);
    screen.press(QPointF(185, line));
    // The list is compared again after the second press: for HTML it must still hold the one
    // address, so the word after the link opened nothing.
    QCOMPARE(m_platform->urlOpener.opened, opened);
}

// The test class uses Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that the class's meta-object would be undefined at link time.
QTEST_MAIN(VisualBlocksTest)
#include "VisualBlocks_test.moc"
