/*
 * Keeps one state string, from which both lit flags are derived, and signals only real changes.
 */
#include "visuals/Footer.h"

#include "data/constants/MenuConstants.h"

Footer::Footer(QQuickItem* parent)
    : QQuickItem(parent)
{
}

bool Footer::leftOn() const
{
    return m_state == MenuConstants::FOOTER_LEFT_STATE;
}

bool Footer::rightOn() const
{
    return m_state == MenuConstants::FOOTER_RIGHT_STATE;
}

void Footer::setFooterState(const QString& state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit footerStateChanged();
}

void Footer::selectLeft()
{
    setFooterState(MenuConstants::FOOTER_LEFT_STATE);
}

void Footer::selectRight()
{
    setFooterState(MenuConstants::FOOTER_RIGHT_STATE);
}

void Footer::pressLeft()
{
    // Selecting comes first, so the function already sees the new state. An unset one is skipped,
    // as calling an empty std::function throws.
    selectLeft();
    if (leftFunction)
        leftFunction();
}

void Footer::pressRight()
{
    selectRight();
    if (rightFunction)
        rightFunction();
}
