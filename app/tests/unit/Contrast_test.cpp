/*
 * Checks that colour pairs from VelmoraTheme and from icon art reach a minimum contrast ratio.
 * Each `_data` slot fills a table, and Qt Test runs the slot of the same name once per row. Every
 * ratio comes from contrast(), which works on luminance(); over() first flattens translucent
 * grounds, and iconColour() reads a colour out of an SVG file. The last pair of slots checks
 * contrast() itself against known ratios, so if those fail, the other results mean little.
 */
#include "themes/VelmoraTheme.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace {

// WCAG 2.1 relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
    // Takes a channel from 0 to 1 and undoes the sRGB curve. The 0x76 of #767676 is 118 / 255 =
    // 0.463 and comes out as about 0.181.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0, white gives 1, and a grey gives the linear value
    // of its one channel.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The order of the arguments doesn't matter, since the lighter colour is always put on top of the
// fraction. Results run from 1, for equal colours, to 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 also keeps the divisor above zero: white against black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` at `opacity` over `under`, as the screen shows it.
QColor over(const QColor& top, double opacity, const QColor& under)
{
    // Mixes the encoded channel values, not linear light. With opacity 0.95 over white, a channel
    // of 0 becomes 0 * 0.95 + 1 * 0.05 = 0.05.
    const auto mix = [&](double t, double u) { return t * opacity + u * (1 - opacity); };
    return QColor::fromRgbF(float(mix(top.redF(), under.redF())), float(mix(top.greenF(), under.greenF())),
                            float(mix(top.blueF(), under.blueF())));
}

// The colour an icon's art draws its shape in: its first fill or stroke that is not white.
QColor iconColour(const QString& name)
{
    // VELMORA_ICONS_DIR has to expand to a string literal, because it is joined to the "/" at
    // compile time. The name may hold a subfolder, as in "later/phone".
    QFile file(QStringLiteral(VELMORA_ICONS_DIR "/") + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Matches only six-digit hex values in double-quoted attributes. Named colours, "none",
    // three-digit hex and colours set in a style attribute are passed over.
    const QRegularExpression paint(QStringLiteral(R"re((?:fill|stroke)="(#[0-9A-Fa-f]{6})")re"));
    for (const QRegularExpressionMatch& match : paint.globalMatch(QString::fromUtf8(file.readAll()))) {
        const QColor colour(match.captured(1));
        // Only exact white is skipped; #FEFEFE would be returned as the icon's colour.
        if (colour != QColor(Qt::white))
            return colour;
    }
    // Art with no matching paint but white ends like a file that won't open: with an invalid
    // colour, which ratios() turns into a failed row.
    return {};
}

// WCAG 2.1 AA: text 4.5:1; large text (18 pt, or 14 pt bold), icons and the edges of controls 3:1.
constexpr double kText = 4.5;
// Also the floor for the focus ring below.
constexpr double kGraphic = 3.0;

} // namespace

// The theme's colours against the grounds they are shown on, pair by pair as the views use them.
class ContrastTest : public QObject {
    Q_OBJECT

private slots:
    void ratios_data()
    {
        // The columns must come before the rows, and each row streams its values in this order.
        // Names and types must match the QFETCH lines in ratios().
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("minimum");

        const VelmoraTheme t;
        const QColor white(Qt::white);
        // The menu's panel lies at 95 % over the screen; white rows under it leave it lightest.
        const QColor menuPanel = over(t.accent(), 0.95, white);
        // Divides the HSV value by 1.22 and keeps the hue: a value of 200 drops to about 163.
        const QColor menuHeader = menuPanel.darker(122);

        // Text
        QTest::newRow("header title on the gradient's start") << t.textOnAccent() << t.headerGradientStart() << kText;
        // Only the two ends of the gradient are measured; the shades between them have no row.
        QTest::newRow("header title on the gradient's end") << t.textOnAccent() << t.headerGradientEnd() << kText;
        QTest::newRow("button label on the accent") << t.textOnAccent() << t.accent() << kText;
        QTest::newRow("pressed button label") << t.textOnAccent() << t.headerGradientEnd() << kText;
        QTest::newRow("menu entry on the panel") << t.textOnAccent() << menuPanel << kText;
        QTest::newRow("menu header entry") << t.textOnAccent() << menuHeader << kText;
        QTest::newRow("row title") << t.textColor() << t.rowColor() << kText;
        QTest::newRow("row offer and ratings count") << t.secondaryTextColor() << t.rowColor() << kText;
        QTest::newRow("row distance") << t.accent() << t.rowColor() << kText;
        QTest::newRow("text on the list's grey") << t.textColor() << t.listBackground() << kText;
        QTest::newRow("secondary text on the list's grey") << t.secondaryTextColor() << t.listBackground() << kText;
        QTest::newRow("unread count on the white dot") << t.accent() << white << kText;
        QTest::newRow("accent button label on white (register, tutorial)") << t.accent() << t.rowColor() << kText;
        QTest::newRow("forgotten-password link on the form's grey") << t.linkColor() << t.listBackground() << kText;
        QTest::newRow("editor placeholder") << t.placeholderColor() << t.rowColor() << kText;
        QTest::newRow("form placeholder") << t.secondaryTextColor() << t.rowColor() << kText;
        QTest::newRow("Facebook button label") << t.textOnAccent() << t.facebookColor() << kText;
        QTest::newRow("delete-account label and notices") << t.dangerColor() << t.rowColor() << kText;
        QTest::newRow("delete button label") << t.textOnAccent() << t.dangerColor() << kText;
        QTest::newRow("open now") << t.openColor() << t.rowColor() << kText;
        QTest::newRow("closed now") << t.closedColor() << t.rowColor() << kText;
        QTest::newRow("saved notice") << t.noticeText() << t.noticeBackground() << kText;
        // The box lets a tenth of the footer colour through: a footer channel of 0 shows as 0.9,
        // not 1.
        QTest::newRow("hint text on its 90 % white box") << t.textColor() << over(white, 0.9, t.footerColor()) << kText;

        // Icons and the edges of controls
        QTest::newRow("header and footer icons, gradient start") << white << t.headerGradientStart() << kGraphic;
        QTest::newRow("header and footer icons, gradient end") << white << t.headerGradientEnd() << kGraphic;
        QTest::newRow("selected tab's icon on its marker") << white << t.accent() << kGraphic;
        QTest::newRow("back button on the tabbed header's bar") << white << t.footerColor() << kGraphic;
        QTest::newRow("input edge on white") << t.controlBorder() << t.rowColor() << kGraphic;
        QTest::newRow("input edge on the form's grey") << t.controlBorder() << t.listBackground() << kGraphic;
        QTest::newRow("focused input edge") << t.accent() << t.rowColor() << kGraphic;
        QTest::newRow("switch on, on white") << t.accent() << t.rowColor() << kGraphic;
        QTest::newRow("switch on, on the form's grey") << t.accent() << t.listBackground() << kGraphic;

        // Icons as their art draws them, on the ground they are pressed on
        QTest::newRow("selected list icon, gradient start") << iconColour("sign_orange") << t.headerGradientStart() << kGraphic;
        QTest::newRow("selected list icon, gradient end") << iconColour("sign_orange") << t.headerGradientEnd() << kGraphic;
        QTest::newRow("selected map icon, gradient start") << iconColour("mapPin_orange") << t.headerGradientStart() << kGraphic;
        QTest::newRow("selected map icon, gradient end") << iconColour("mapPin_orange") << t.headerGradientEnd() << kGraphic;
        // The first paint that isn't white is measured, whatever the file's name says; if the art
        // held only white, this row would fail.
        QTest::newRow("row's arrow") << iconColour("arrow_white") << t.rowColor() << kGraphic;
        QTest::newRow("search's cross") << iconColour("cross") << t.rowColor() << kGraphic;
        // addRow() formats its name as printf does, which gives each icon a row name of its own.
        for (const char* icon : {"phone", "email", "home", "facebook", "instagram", "twitter", "plusCircle"})
            QTest::addRow("detail's %s icon", icon) << iconColour("later/" + QString::fromLatin1(icon)) << t.rowColor() << kGraphic;
        // One colour stands for the whole icon, so later colours in art with several are not
        // measured.
        for (const char* icon : {"camera", "clock", "globe", "premium", "suitcase", "vlastovka", "monkeyYellow"})
            QTest::addRow("hub's %s tile", icon) << iconColour("later/" + QString::fromLatin1(icon)) << t.rowColor() << kGraphic;
    }

    void ratios()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, minimum);
        // An invalid QColor reads as black, so without this check a missing icon would score 21:1
        // on white and pass.
        QVERIFY2(foreground.isValid(), "the colour is there");
        const double ratio = contrast(foreground, background);
        // The unrounded ratio is compared, while the message shows two decimals: 4.496 fails
        // against 4.5 although it prints as 4.50.
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1, needs %4:1")
                                                  .arg(foreground.name(), background.name())
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(minimum)));
    }

    // The focus ring is two lines, dark and white: on every ground one of them stands out at 3:1.
    void focusRingOnEveryGround_data()
    {
        QTest::addColumn<QColor>("background");
        const VelmoraTheme t;
        QTest::newRow("row") << t.rowColor();
        QTest::newRow("list's grey") << t.listBackground();
        QTest::newRow("accent button") << t.accent();
        QTest::newRow("gradient's end") << t.headerGradientEnd();
        QTest::newRow("menu panel") << over(t.accent(), 0.95, Qt::white);
        QTest::newRow("footer and bar") << t.footerColor();
        QTest::newRow("Facebook button") << t.facebookColor();
        QTest::newRow("delete button") << t.dangerColor();
    }

    void focusRingOnEveryGround()
    {
        QFETCH(QColor, background);
        const VelmoraTheme t;
        // One line of the ring is enough. With pure black and white the two ratios multiply to 21
        // on any ground, so the better one is at least 4.58; softer ring colours leave less to
        // spare.
        const double best = std::max(contrast(t.focusRing(), background), contrast(t.focusRingEdge(), background));
        QVERIFY2(best >= kGraphic, qPrintable(QStringLiteral("%1: %2:1").arg(background.name()).arg(best, 0, 'f', 2)));
    }

    // The formula itself, at the values WCAG's own examples give.
    void formulaMatchesTheKnownRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0x336699) << QColor(0x336699) << 1.0;
        // Luminance is about 0.181, so the ratio is 1.05 / 0.231 = 4.54. One step lighter, #777777
        // gives about 4.48 and misses 4.5.
        QTest::newRow("#767676 on white, the lightest AA grey") << QColor(0x767676) << QColor(Qt::white) << 4.54;
        // An expected result, not a demand on the theme: 2.76 lies below both kText and kGraphic.
        QTest::newRow("the brand's blue under white text") << QColor(0x00A8D9) << QColor(Qt::white) << 2.76;
    }

    void formulaMatchesTheKnownRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, expected);
        // The expected values are rounded to two decimals, hence the tolerance of 0.01.
        QVERIFY2(std::abs(contrast(a, b) - expected) < 0.01, qPrintable(QString::number(contrast(a, b))));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// it must come after the class.
QTEST_MAIN(ContrastTest)
#include "Contrast_test.moc"
