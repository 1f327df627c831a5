#include "visuals/TextureLabelButton.h"

#include "data/AppState.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

namespace {

Q_LOGGING_CATEGORY(lcVisuals, "velmora.visuals")

} // namespace

TextureLabelButton::TextureLabelButton(QQuickItem* parent)
    : TextureButton(parent)
    , m_gap(int(10 * AppState::getScale()))
    , m_textFormat(QStringLiteral("Helvetica"))
{
    m_textFormat.setPixelSize(int(20 * AppState::getScale()));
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
    component.setData("import QtQuick\nText {}", QUrl());
    m_caption = qobject_cast<QQuickItem*>(component.create(qmlContext(this)));
    if (!m_caption) {
        qCCritical(lcVisuals) << "the caption could not be made" << component.errors();
        return;
    }
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setParent(this);
    m_caption->setParentItem(this);
    connect(m_caption, &QQuickItem::implicitWidthChanged, this, &TextureLabelButton::layoutCaption);
    connect(m_caption, &QQuickItem::implicitHeightChanged, this, &TextureLabelButton::layoutCaption);
    styleCaption();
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
    if (!m_caption)
        return;
    const QSizeF measured(m_caption->implicitWidth(), m_caption->implicitHeight());
    m_caption->setSize(measured);
    m_caption->setPosition(QPointF((width() - measured.width()) / 2, height() + m_gap));
}
