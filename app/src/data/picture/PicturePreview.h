#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

// The arithmetic of a picture on the picture editors: the factor that bounds its width for the upload,
// its preview on the screen, and the square that the crop window selects.
//
// The preview is W × H screen units (H truncated to whole units); the window's side S is H, at most W.
// Along the longer axis the crop overlay scrolls from (H − S) (or (W − S)), where the window covers the
// picture's first square, down to 0, where it covers the last one.
class PicturePreview {
public:
    static constexpr int imageFinalWidth = 1024;

    PicturePreview() = default;
    // `picture` in pixels; `previewWidth` in screen units.
    PicturePreview(QSize picture, double previewWidth);

    bool isNull() const { return m_picture.isEmpty(); }
    // The uploaded bitmap: the picture scaled by 1024 / w, never above 1.
    QSize scaledSize() const;
    double width() const { return m_width; }
    int height() const { return m_height; }
    int windowSide() const { return m_side; }
    // The overlay scrolls vertically (a portrait preview) or horizontally.
    bool portrait() const { return m_height > m_width; }
    // Where the overlay's scroll starts: the window over the first square.
    QPointF initialScroll() const;
    // The square of the scaled bitmap under the window at the overlay's scroll position, inside the bitmap.
    QRect crop(QPointF scroll) const;

    // The picture at the bound width, drawn smoothly; a narrower one is kept as it is.
    static QImage scaled(const QImage& picture);

private:
    // A length of the picture on the bitmap. Multiplied out before the one division, so that a picture
    // 6120 pixels wide is 1024 wide on the bitmap, not 1023 (6120 × (1024 / 6120) is 1023.99…).
    double onBitmap(int length) const;

    QSize m_picture;
    double m_width = 0;
    int m_height = 0;
    int m_side = 0;
};
