#pragma once

#include "visuals/TextureButton.h"

#include <QColor>
#include <QFont>
#include <QPointer>

// An icon button with a caption centred under the picture, `gap` below it (the edit hub's tiles). The
// caption is laid out again after every change of size, text, gap or style; it may be wider than the icon,
// up to `captionWidth` when that is set: a longer caption wraps between its words onto a second line
// (and ends in "…" only where a single word is wider still), so neighbouring captions never run together.
class TextureLabelButton : public TextureButton {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(int gap READ gap WRITE setGap NOTIFY gapChanged)
    // The widest the caption may be (0: as wide as its text).
    Q_PROPERTY(int captionWidth READ captionWidth WRITE setCaptionWidth NOTIFY gapChanged)
    // The caption's font; "Helvetica", 20 × scale by default.
    Q_PROPERTY(QFont textFormat READ textFormat WRITE setTextFormat NOTIFY textFormatChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY textFormatChanged)
    // The caption as laid out, in the button's coordinates.
    // Made when the button is complete, so views that size themselves by it hear when it comes.
    Q_PROPERTY(QQuickItem* caption READ caption NOTIFY captionChanged)

public:
    explicit TextureLabelButton(QQuickItem* parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    int gap() const { return m_gap; }
    void setGap(int gap);
    int captionWidth() const { return m_captionWidth; }
    void setCaptionWidth(int width);
    QFont textFormat() const { return m_textFormat; }
    void setTextFormat(const QFont& font);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QQuickItem* caption() const { return m_caption; }

signals:
    void labelChanged();
    void gapChanged();
    void textFormatChanged();
    void captionChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void styleCaption();
    void layoutCaption();

    QString m_label;
    int m_gap = 0;
    int m_captionWidth = 0;
    bool m_layingOut = false;
    QFont m_textFormat;
    QColor m_textColor = Qt::black;
    QPointer<QQuickItem> m_caption;
};
