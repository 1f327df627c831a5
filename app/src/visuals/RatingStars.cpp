/*
 * Turns a rating and an item width into what a view needs to draw a row of stars: a picture name
 * per star, a star width and a gap. Nothing derived is stored; the getters compute it anew, and
 * the signals tell the view when to read again.
 */
#include "visuals/RatingStars.h"

#include <cmath>

RatingStars::RatingStars(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void RatingStars::setRating(double rating)
{
    // NaN never equals itself, so if kept it would pass the check below and signal on each call.
    if (std::isnan(rating))
        rating = 0;
    if (rating == m_rating)
        return;
    m_rating = rating;
    emit ratingChanged();
}

void RatingStars::setAllowInteraction(bool allowInteraction)
{
    if (allowInteraction == m_allowInteraction)
        return;
    m_allowInteraction = allowInteraction;
    emit allowInteractionChanged();
}

int RatingStars::starWidth() const
{
    // A width of 350 gives stars of 50 and gaps of (350 - 250) / 4 = 25.
    return int(width() / 7);
}

int RatingStars::gap() const
{
    return int((width() - STAR_COUNT * starWidth()) / (STAR_COUNT - 1));
}

QStringList RatingStars::textures() const
{
    QStringList list;
    for (int i = 0; i < STAR_COUNT; ++i)
        list.append(textureFor(i, m_rating));
    return list;
}

QString RatingStars::textureFor(int index, double rating)
{
    if (std::isnan(rating) || index >= rating)
        return QStringLiteral("star_empty");
    // With 3.2 the star at index 3 is half, since 3 >= 2.7; with 3.7 it is full, since 3 < 3.2.
    if (index >= rating - 0.5)
        return QStringLiteral("star_half");
    return QStringLiteral("star_full");
}

void RatingStars::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        emit layoutChanged();
}
