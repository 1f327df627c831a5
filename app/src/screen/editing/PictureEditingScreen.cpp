#include "screen/editing/PictureEditingScreen.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/picture/PictureDecoder.h"
#include "platform/PhotoSource.h"
#include "platform/Platform.h"

#include <QPointer>

PictureEditingScreen::PictureEditingScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QVariantMap PictureEditingScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("gallery"), t.GALLERY()}, {QStringLiteral("camera"), t.CAMERA()}});
    return map;
}

void PictureEditingScreen::setPreviewWidth(double width)
{
    if (qFuzzyCompare(width, m_previewWidth))
        return;
    m_previewWidth = width;
    m_preview = PicturePreview(m_pictureSize, m_previewWidth);
    changed();
}

void PictureEditingScreen::pickPic()
{
    if (!m_pickEnabled)
        return;
    AppState::platform().photos->browseLibrary([self = QPointer(this)](const QUrl& picture) {
        if (self)
            self->imageSelected(picture);
    });
}

void PictureEditingScreen::takePic()
{
    PhotoSource& photos = *AppState::platform().photos;
    if (!m_pickEnabled || !photos.hasCamera())
        return;
    photos.launchCamera([self = QPointer(this)](const QUrl& picture) {
        if (self)
            self->imageSelected(picture);
    });
}

void PictureEditingScreen::imageSelected(const QUrl& picture)
{
    if (!m_pickEnabled)
        return;
    m_pickEnabled = false;
    m_loading = true;
    changed();
    // A large photo takes a moment to decode: the waiting icon says so. It has no timer of its own, which
    // would remove whatever alert is current when it fires (the save's outcome, seconds later).
    AppState::showAlertPostpone(QString(), QString(), nullptr);
    PictureDecoder::decode(picture, [self = QPointer(this)](const PictureDecoder::Picture& decoded) {
        AppState::removeAlert();
        if (self)
            self->imageLoaded(decoded.bitmap, decoded.size);
    });
}

void PictureEditingScreen::imageLoaded(const QImage& bitmap, QSize size)
{
    m_loading = false;
    if (bitmap.isNull()) {
        // Not a picture, or a damaged one: say so and let the owner choose another.
        m_pickEnabled = true;
        changed();
        const ILanguage& texts = L::current();
        AppState::showAlert(texts.PICTURE_NOT_READ(), texts.ERROR(), 5000);
        return;
    }
    m_pictureSize = size;
    m_bmpData = bitmap;
    m_shown = m_bmpData;
    m_preview = PicturePreview(m_pictureSize, m_previewWidth);
    changed();
    emit shownPictureChanged();
}

void PictureEditingScreen::markSaveStarted()
{
    m_saveStarted = true;
    changed();
}

void PictureEditingScreen::changed()
{
    emit pictureChanged();
}
