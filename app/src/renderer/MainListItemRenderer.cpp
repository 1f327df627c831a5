/*
 * Turns one company's row map into the texts and numbers that a list row shows. The setter stores
 * the map, and the getters look their key up again on each call and cache nothing, so one
 * itemChanged is enough to refresh what is bound to them. Absent values become an empty text or
 * NaN, never an error.
 */
#include "renderer/MainListItemRenderer.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/types/Company.h"
#include "utils/string/TextHelper.h"

#include <limits>
#include <optional>

namespace {

// A number, or a numeric text as the row objects carry; nothing for anything else.
std::optional<double> numberOf(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // The text "4.5" gives 4.5, while "abc" clears ok and so counts as no number.
    const double number = value.toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// How many ratings the stars are the mean of; -1 when the row does not say.
int ratingsCountOf(const QVariantMap& item)
{
    const QVariant count = item.value(QStringLiteral("pocetHodnoceni"));
    // A count that is present but not numeric converts to 0, not to -1.
    return count.isValid() ? count.toInt() : -1;
}

} // namespace

MainListItemRenderer::MainListItemRenderer(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MainListItemRenderer::setItem(const QVariantMap& item)
{
    // Assigning an equal map again emits nothing, so bindings are not evaluated for it.
    if (item == m_item)
        return;
    m_item = item;
    emit itemChanged();
}

QString MainListItemRenderer::name() const
{
    return m_item.value(QStringLiteral("text")).toString();
}

double MainListItemRenderer::rating() const
{
    // NaN keeps a missing rating apart from a real rating of 0.
    return numberOf(m_item.value(QStringLiteral("hodnoceni")))
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

QString MainListItemRenderer::noRatingsText() const
{
    // A row without an item yet shows nothing, rather than claiming that its company is unrated.
    return m_item.isEmpty() || !Company::unrated(rating(), ratingsCountOf(m_item)) ? QString()
                                                                                   : L::current().NO_RATINGS_YET();
}

QString MainListItemRenderer::ratingsCountText() const
{
    const int count = ratingsCountOf(m_item);
    return count > 0 ? QStringLiteral("(%1)").arg(count) : QString();
}

QString MainListItemRenderer::logoUrl() const
{
    return m_item.value(QStringLiteral("imgUrl")).toString();
}

QString MainListItemRenderer::distanceText() const
{
    const std::optional<double> distance = numberOf(m_item.value(QStringLiteral("distance")));
    QString text = distance ? TextHelper::getNiceDistance(*distance) : QString();
    // Compared as text, so a boolean false and the text "false" both match and a missing key does
    // not; the suffix stands alone when there is no distance.
    if (m_item.value(QStringLiteral("stav")).toString() == QLatin1String("false"))
        text += HIDDEN_SUFFIX;
    return text;
}

QString MainListItemRenderer::offerText() const
{
    return m_item.value(QStringLiteral("nabidka")).toString();
}

double MainListItemRenderer::displayScale() const
{
    return AppState::getScale();
}

// The product is cut to a whole number: scale 1.5 and font scale 1.25 give 187.
int MainListItemRenderer::rowHeight() const
{
    // Larger text (the user's setting) needs a taller row for the same lines.
    return int(100 * AppState::getScale() * AppState::fontScale());
}
