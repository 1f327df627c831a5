/*
 * Places a phone frame and a screenshot on a tutorial page. A new size, text height or picture
 * name leads to layout(), which reads the picture sizes, computes the frame and from it the
 * screenshot, then signals both. The two rectangle functions are static and use only their
 * arguments, so they work without an item or an atlas.
 */
#include "visuals/TutorialPage.h"

#include "graphics/AssetsManager.h"

TutorialPage::TutorialPage(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void TutorialPage::setTopText(const QString& text)
{
    m_topText = text;
    emit pageChanged();
}

void TutorialPage::setBottomText(const QString& text)
{
    m_bottomText = text;
    emit pageChanged();
}

void TutorialPage::setScreenTexture(const QString& name)
{
    m_screenTexture = name;
    emit pageChanged();
    layout();
}

void TutorialPage::setTextHeight(double height)
{
    m_textHeight = height;
    emit pageChanged();
    layout();
}

void TutorialPage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        layout();
}

QRectF TutorialPage::frameRectFor(const QSizeF& page, double textHeight, const QSizeF& frame)
{
    // Texts higher than the page leave a room of height 0, hence an empty frame rather than a
    // negative one.
    const QSizeF room(page.width(), std::max(0.0, page.height() - textHeight));
    if (frame.isEmpty() || room.isEmpty())
        return {};
    // Relatively narrower than the room: as high as the room; otherwise as wide as the page.
    const bool narrower = frame.width() / frame.height() < room.width() / room.height();
    // On a page of 400 × 800 with texts of 200 the room is 400 × 600; a frame of 300 × 600 is
    // narrower (0.5 < 0.67), keeps its size and lands at x 50, y 200.
    const QSizeF size = narrower ? QSizeF(room.height() * frame.width() / frame.height(), room.height())
                                 : QSizeF(room.width(), room.width() * frame.height() / frame.width());
    return {(page.width() - size.width()) / 2, page.height() - size.height(), size.width(), size.height()};
}

QRectF TutorialPage::screenshotRectFor(const QSizeF& page, const QRectF& frameRect, const QSizeF& screenshot)
{
    // Also keeps the division by the screenshot's width below away from zero.
    if (screenshot.isEmpty() || frameRect.isEmpty())
        return {};
    const double width = SCREENSHOT_WIDTH * frameRect.width();
    const double height = width * screenshot.height() / screenshot.width();
    return {(page.width() - width) / 2, page.height() - height, width, height};
}

void TutorialPage::layout()
{
    const QSizeF page = size();
    // The tutorial atlas is decoded here, on the tutorial's first page: not at start.
    const QSizeF frame = AssetsManager::defaultInstance().getTexture(FRAME_TEXTURE).size();
    // Without a name the tutorial atlas is not touched; a default QSizeF counts as empty, so the
    // screenshot's rectangle is empty too.
    const QSizeF screenshot =
        m_screenTexture.isEmpty() ? QSizeF() : QSizeF(AssetsManager::tutorialInstance().getTexture(m_screenTexture).size());
    m_frameRect = frameRectFor(page, m_textHeight, frame);
    m_screenshotRect = screenshotRectFor(page, m_frameRect, screenshot);
    emit geometryChanged();
}
