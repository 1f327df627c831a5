#include "visuals/RatingStar.h"

#include "data/AppState.h"

#include <QMouseEvent>

RatingStar::RatingStar(QQuickItem* parent)
    : ResizableImage(parent)
{
}

void RatingStar::setRating(int rating)
{
    if (rating == m_rating)
        return;
    m_rating = rating;
    emit ratingChanged();
}

void RatingStar::setInteractive(bool interactive)
{
    if (interactive == m_interactive)
        return;
    m_interactive = interactive;
    // A display-only star lets touches through to the row or list below it.
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    emit interactiveChanged();
}

void RatingStar::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(m_interactive);
}

void RatingStar::mouseReleaseEvent(QMouseEvent* event)
{
    // A finger that slid off the star before lifting does not rate.
    if (contains(event->position()))
        rate();
}

void RatingStar::rate()
{
    if (m_interactive)
        AppState::ratingCurrentDetail(m_rating);
}
