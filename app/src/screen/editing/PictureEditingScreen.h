#pragma once

#include "data/picture/PicturePreview.h"
#include "screen/editing/EditingScreen.h"

#include <QImage>
#include <QPointF>
#include <QUrl>

// The picture editors' common part: the two pick buttons (the photo library and the camera), the chosen
// picture decoded at the bound of 1024 pixels of width (`bmpData`), and its preview on the
// screen. One picture per opening: once one is chosen, the pick buttons stay off, unless it cannot be
// read. Save is offered once; the save itself goes on when the owner leaves.
class PictureEditingScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("PictureEditingScreen is the base of the picture editors")

    Q_PROPERTY(bool pickEnabled READ pickEnabled NOTIFY pictureChanged)
    // Between the choice and the decoded picture.
    Q_PROPERTY(bool loading READ loading NOTIFY pictureChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    // The picture as loaded; the preview keeps showing it after the crop.
    Q_PROPERTY(QImage picture READ picture NOTIFY shownPictureChanged)
    // The preview's width in screen units, as the view lays it out; its height and the crop window's side
    // follow from the picture.
    Q_PROPERTY(double previewWidth READ previewWidth WRITE setPreviewWidth NOTIFY pictureChanged)
    Q_PROPERTY(int previewHeight READ previewHeight NOTIFY pictureChanged)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY pictureChanged)

public:
    explicit PictureEditingScreen(QQuickItem* parent = nullptr);

    bool pickEnabled() const { return m_pickEnabled; }
    bool loading() const { return m_loading; }
    bool hasPicture() const { return !m_bmpData.isNull(); }
    QImage picture() const { return m_shown; }
    double previewWidth() const { return m_previewWidth; }
    void setPreviewWidth(double width);
    int previewHeight() const { return m_preview.height(); }
    virtual bool saveEnabled() const = 0;
    QVariantMap texts() const override;

    // The pick buttons.
    Q_INVOKABLE void pickPic();
    Q_INVOKABLE void takePic();
    // The platform's report of a chosen picture: decode it.
    void imageSelected(const QUrl& picture);

signals:
    void pictureChanged();
    void shownPictureChanged();

protected:
    // The decoded picture, already at the bounded width, and the photo's own size: show it.
    void imageLoaded(const QImage& bitmap, QSize size);
    const PicturePreview& preview() const { return m_preview; }
    const QImage& bmpData() const { return m_bmpData; }
    void setBmpData(QImage bitmap) { m_bmpData = std::move(bitmap); }
    bool saveStarted() const { return m_saveStarted; }
    // Save is offered once per opening.
    void markSaveStarted();
    // A change of the picture or of the saving state; the views and the Save button follow.
    void changed();

private:
    bool m_pickEnabled = true;
    bool m_loading = false;
    bool m_saveStarted = false;
    QImage m_bmpData;
    QImage m_shown;
    QSize m_pictureSize;
    double m_previewWidth = 0;
    PicturePreview m_preview;
};
