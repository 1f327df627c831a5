#pragma once

#include <QQuickItem>
#include <QRect>
#include <QtQml/qqmlregistration.h>

// The offer picture at the top of the detail screen: the placeholder "blurOffer" until the picture has
// loaded, then the picture cut to 16:9 with the plus button that opens it full screen. The cut keeps the
// loaded picture's width and makes it width / 16 × 9 high: a taller picture loses its lower part, a wider
// one gets a white strip below it. The view loads the picture and reports its size (pictureLoaded).
class OfferImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // No address: the component stays empty.
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY cutChanged)
    // The loaded picture's pixels that show, from its top left corner.
    Q_PROPERTY(QRect sourceRect READ sourceRect NOTIFY cutChanged)
    // On screen: the loaded picture drawn `width` wide, the part of it that shows, and the cut picture.
    Q_PROPERTY(double scaledPictureHeight READ scaledPictureHeight NOTIFY cutChanged)
    Q_PROPERTY(double shownPictureHeight READ shownPictureHeight NOTIFY cutChanged)
    Q_PROPERTY(double cutPictureHeight READ cutPictureHeight NOTIFY cutChanged)
    // The plus button's side: a sixth of the picture's width.
    Q_PROPERTY(double plusSize READ plusSize NOTIFY cutChanged)
    Q_PROPERTY(double plusMargin READ plusMargin NOTIFY cutChanged)
    Q_PROPERTY(double plusOpacity READ plusOpacity CONSTANT)

public:
    explicit OfferImage(QQuickItem* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    bool loaded() const { return !m_loadedSize.isEmpty(); }
    QRect sourceRect() const { return sourceRectOf(m_loadedSize); }
    double scaledPictureHeight() const;
    double shownPictureHeight() const;
    double cutPictureHeight() const;
    // A sixth of the width, but never larger than a thumb needs (56 × s), so it does not hide a tablet's
    // picture; it stands in the picture's lower right corner, `plusMargin` in from both edges.
    double plusSize() const;
    double plusMargin() const { return plusSize() / 4; }
    double plusOpacity() const { return 0.6; }

    // The height of the cut picture for a loaded picture `width` pixels wide.
    static int cutHeight(int width);
    // The pixels of a loaded picture of `size` that the cut keeps.
    static QRect sourceRectOf(const QSize& size);

    Q_INVOKABLE void pictureLoaded(const QSize& size);
    Q_INVOKABLE void pictureFailed(const QString& error);
    Q_INVOKABLE void pressPlus();

signals:
    void urlChanged();
    void cutChanged();
    void plusPressed();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QString m_url;
    QSize m_loadedSize;
};
