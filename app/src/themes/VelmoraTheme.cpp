#include "themes/VelmoraTheme.h"

#include "data/AppState.h"
#include "data/constants/MenuConstants.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResource>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

Q_LOGGING_CATEGORY(lcTheme, "velmora.theme")

namespace {

const char* const mainFonts[] = {
    ":/fonts/OpenSans-Regular.ttf",
    ":/fonts/OpenSans-Semibold.ttf",
    ":/fonts/OpenSans-Bold.ttf",
};
// Only the company detail uses the secondary style: its fonts are read when a view first asks for it.
const char* const secondaryFonts[] = {
    ":/fonts/LiberationSans-Regular.ttf",
    ":/fonts/LiberationSans-Bold.ttf",
};

// The fonts are bundled uncompressed, so the font engine reads them where the executable is mapped: only
// the pages of the glyphs drawn are ever read, and nothing is unpacked or copied at start.
template <std::size_t N>
void addFonts(const char* const (&paths)[N])
{
    for (const char* path : paths) {
        const QResource font(QString::fromLatin1(path));
        const QByteArray data =
            font.compressionAlgorithm() == QResource::NoCompression
                ? QByteArray::fromRawData(reinterpret_cast<const char*>(font.data()), qsizetype(font.size()))
                : font.uncompressedData();
        if (!font.isValid() || QFontDatabase::addApplicationFontFromData(data) < 0)
            qCWarning(lcTheme) << "font not bundled:" << path;
    }
}

int sized(double units)
{
    return int(units * AppState::getScale() * AppState::fontScale());
}

double displayedScale = 1;

} // namespace

VelmoraTheme::VelmoraTheme(QObject* parent)
    : QObject(parent)
{
    // Views shown without the app's start-up (the screen tests) get the same fonts.
    loadFonts();
}

void VelmoraTheme::loadFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    addFonts(mainFonts);
    QFont::insertSubstitution(MAIN_FONT, MAIN_FONT_FAMILY);
    QFont::insertSubstitution(SECONDARY_FONT, SECONDARY_FONT_FAMILY);
}

QString VelmoraTheme::secondaryFont() const
{
    static bool loaded = false;
    if (!std::exchange(loaded, true))
        addFonts(secondaryFonts);
    return SECONDARY_FONT;
}

void VelmoraTheme::install(QQmlEngine& /*engine*/)
{
    loadFonts();
    // The kit's own controls (buttons, switches, inputs) speak in the main style too.
    QFont font = QGuiApplication::font();
    font.setFamily(MAIN_FONT);
    QGuiApplication::setFont(font);
}

QColor VelmoraTheme::accent() const
{
    return QColor(ACCENT);
}

QColor VelmoraTheme::brandAccent() const
{
    return QColor(MenuConstants::BACKGROUND_COLOR);
}

// The header and the footer share one horizontal gradient: the accent on the left into a deeper blue. The
// title and the icons stand on it, so both ends carry white at 4.5:1.
QColor VelmoraTheme::headerGradientStart() const
{
    return accent();
}

QColor VelmoraTheme::headerGradientEnd() const
{
    return QColor(0x0072BB);
}

QColor VelmoraTheme::footerColor() const
{
    return QColor(MenuConstants::FOOTER_COLOR);
}

QColor VelmoraTheme::delimiterColor() const
{
    return QColor(MenuConstants::FOOTER_DELIMITER_COLOR);
}

double VelmoraTheme::scale() const
{
    return AppState::getScale();
}

double VelmoraTheme::fontScale() const
{
    return AppState::fontScale();
}

void VelmoraTheme::setDisplayedScale(double scale)
{
    displayedScale = scale > 0 ? scale : 1;
}

int VelmoraTheme::hairline() const
{
    return std::max({1, int(std::lround(AppState::getScale())), int(std::ceil(1 / displayedScale))});
}

int VelmoraTheme::focusRingWidth() const
{
    return std::max(2, sized(3));
}

int VelmoraTheme::titleSize() const
{
    return sized(26);
}

int VelmoraTheme::textSize() const
{
    return sized(20);
}

int VelmoraTheme::smallTextSize() const
{
    return sized(16);
}

int VelmoraTheme::badgeTextSize() const
{
    return sized(13);
}
