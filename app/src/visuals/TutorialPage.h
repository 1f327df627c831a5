#pragma once

#include <QQuickItem>
#include <QRectF>

// One page of the tutorial: its two texts over a screenshot from the tutorial atlas, which shows through
// the window of the phone frame ("tutorialOverlay" of the main atlas). The frame is scaled to fit the room
// under the texts with its aspect kept, centred and standing on the page's bottom edge; the screenshot is
// 0.874 of the frame's width, centred, also standing on the bottom edge, behind the frame.
class TutorialPage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString topText READ topText WRITE setTopText NOTIFY pageChanged)
    Q_PROPERTY(QString bottomText READ bottomText WRITE setBottomText NOTIFY pageChanged)
    Q_PROPERTY(QString screenTexture READ screenTexture WRITE setScreenTexture NOTIFY pageChanged)
    // The height the view's texts take at the top (they are laid out by the view).
    Q_PROPERTY(double textHeight READ textHeight WRITE setTextHeight NOTIFY pageChanged)
    Q_PROPERTY(QRectF frameRect READ frameRect NOTIFY geometryChanged)
    Q_PROPERTY(QRectF screenshotRect READ screenshotRect NOTIFY geometryChanged)

public:
    static constexpr double SCREENSHOT_WIDTH = 0.874; // of the frame's width
    static inline const QString FRAME_TEXTURE = QStringLiteral("tutorialOverlay");

    explicit TutorialPage(QQuickItem* parent = nullptr);

    QString topText() const { return m_topText; }
    void setTopText(const QString& text);
    QString bottomText() const { return m_bottomText; }
    void setBottomText(const QString& text);
    QString screenTexture() const { return m_screenTexture; }
    void setScreenTexture(const QString& name);
    double textHeight() const { return m_textHeight; }
    void setTextHeight(double height);

    QRectF frameRect() const { return m_frameRect; }
    QRectF screenshotRect() const { return m_screenshotRect; }

    // The layout for a page of `page` size whose texts take `textHeight`, given the pictures' sizes.
    static QRectF frameRectFor(const QSizeF& page, double textHeight, const QSizeF& frame);
    static QRectF screenshotRectFor(const QSizeF& page, const QRectF& frameRect, const QSizeF& screenshot);

signals:
    void pageChanged();
    void geometryChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void layout();

    QString m_topText;
    QString m_bottomText;
    QString m_screenTexture;
    double m_textHeight = 0;
    QRectF m_frameRect;
    QRectF m_screenshotRect;
};
