/*
 * Fetches title and captions from the subclass in initialize, since virtual calls made in this
 * constructor would not reach the subclass's overrides.
 */
#include "screen/account/FormScreen.h"

#include <cmath>

FormScreen::FormScreen(QQuickItem* parent)
    : ScreenBase(parent)
{
}

int FormScreen::formWidth() const
{
    return int(std::lround(readableWidth() - 60 * scale()));
}

void FormScreen::initialize()
{
    m_texts = formTexts();
    emit textsChanged();
    setHeader(nullptr, false, false, true, false, formTitle());
    startListeningForKeys();
}

void FormScreen::addBackArrow()
{
    showBackArrow([this] { backArrowLeads(); });
}
