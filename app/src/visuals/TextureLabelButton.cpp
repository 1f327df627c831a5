/*
 * Adds a text caption to a pressable picture and keeps it in place. Setters store their value,
 * then go through styleCaption(), which pushes text, font and colour to the caption, or straight
 * to layoutCaption(), which measures and positions it. Until componentComplete() has made the
 * caption both of these do nothing, so values set earlier are only stored and take effect then.
 */
#include "visuals/TextureLabelButton.h"

#include "data/AppState.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopedValueRollback>

namespace {

Q_LOGGING_CATEGORY(lcVisuals, "velmora.visuals")

} // namespace

TextureLabelButton::TextureLabelButton(QQuickItem* parent)
    : TextureButton(parent)
    , m_gap(int(10 * AppState::getScale()))
    , m_textFormat(QStringLiteral("Helvetica"))
{
    // Truncated to whole pixels: a scale of 2 and a font scale of 1.25 give 50.
    m_textFormat.setPixelSize(int(20 * AppState::getScale() * AppState::fontScale()));
}

void TextureLabelButton::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    styleCaption();
    emit labelChanged();
}

void TextureLabelButton::setGap(int gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    layoutCaption();
    emit gapChanged();
}

void TextureLabelButton::setCaptionWidth(int width)
{
    if (width == m_captionWidth)
        return;
    m_captionWidth = width;
    layoutCaption();
    // captionWidth has no signal of its own; its property notifies through gapChanged.
    emit gapChanged();
}

void TextureLabelButton::setTextFormat(const QFont& font)
{
    if (font == m_textFormat)
        return;
    m_textFormat = font;
    styleCaption();
    emit textFormatChanged();
}

void TextureLabelButton::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    styleCaption();
    emit textFormatChanged();
}

// The caption is a plain Qt Quick Text, made once the button has its engine.
void TextureLabelButton::componentComplete()
{
    TextureButton::componentComplete();
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    QQmlComponent component(engine);
    component.setData("import QtQuick\nText { horizontalAlignment: Text.AlignHCenter; maximumLineCount: 2; "
                      "elide: Text.ElideRight }",
                      QUrl());
    m_caption = qobject_cast<QQuickItem*>(component.create(qmlContext(this)));
    if (!m_caption) {
        qCCritical(lcVisuals) << "the caption could not be made" << component.errors();
        return;
    }
    m_caption->setObjectName(QStringLiteral("caption"));
    // The QObject parent owns the caption and deletes it with the button; the parent item is what
    // gets it drawn and positioned inside the button.
    m_caption->setParent(this);
    m_caption->setParentItem(this);
    connect(m_caption, &QQuickItem::implicitWidthChanged, this, &TextureLabelButton::layoutCaption);
    connect(m_caption, &QQuickItem::implicitHeightChanged, this, &TextureLabelButton::layoutCaption);
    styleCaption();
    emit captionChanged();
}

void TextureLabelButton::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    TextureButton::geometryChange(newGeometry, oldGeometry);
    layoutCaption();
}

void TextureLabelButton::styleCaption()
{
    if (!m_caption)
        return;
    m_caption->setProperty("text", m_label);
    m_caption->setProperty("font", m_textFormat);
    m_caption->setProperty("color", m_textColor);
    layoutCaption();
}

// Measured, centred under the picture, its top `gap` below the picture's bottom.
void TextureLabelButton::layoutCaption()
{
    // Measuring changes the caption's implicit size, which asks for this layout again.
    if (!m_caption || m_layingOut)
        return;
    const QScopedValueRollback<bool> guard(m_layingOut, true);
    // Measured on one line first; only a caption wider than its room wraps, within that room.
    m_caption->setProperty("wrapMode", 0); // Text.NoWrap
    m_caption->resetWidth();
    // With a captionWidth of 100, a text 140 wide wraps and one 80 wide keeps its single line; 0
    // sets no limit.
    const bool wraps = m_captionWidth > 0 && m_caption->implicitWidth() > m_captionWidth;
    if (wraps) {
        m_caption->setProperty("wrapMode", 1); // Text.WordWrap
        m_caption->setWidth(m_captionWidth);
    } else {
        m_caption->setWidth(m_caption->implicitWidth());
    }
    // Taken after the width, because wrapping onto a second line changes the implicit height.
    m_caption->setHeight(m_caption->implicitHeight());
    // A caption wider than the picture gets a negative x: 100 wide under a picture of 60, it
    // starts at -20 and sticks out by 20 on both sides.
    m_caption->setPosition(QPointF((width() - m_caption->width()) / 2, height() + m_gap));
}
