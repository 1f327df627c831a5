#pragma once

#include "platform/PhotoSource.h"

#include <QObject>
#include <QPointer>

class QQmlEngine;
class QWindow;

// The photo library through Qt Quick's file dialog (the platform's own picker where there is one; on
// the desktop a file dialog over the pictures folder), and the camera through QtMultimedia's QML types:
// the default camera takes one still picture into the cache folder. A device without a camera reports
// none. The camera's objects are made in the engine on its first use, so the multimedia libraries (with
// the sound server's client and the codecs) are not even loaded before the owner asks for a photo.
class QtPhotoSource final : public QObject, public PhotoSource {
    Q_OBJECT

public:
    // The dialog's object name, for whoever drives the app (the tour).
    static inline const QString DIALOG_NAME = QStringLiteral("photoLibraryDialog");

    explicit QtPhotoSource(QString cacheDir);
    ~QtPhotoSource() override;

    // The dialog lives in the app's engine, over its window, as a child of `parentItem` (the window's
    // content item); until then the library opens nothing. The camera needs only the engine.
    void attach(QQmlEngine* engine, QWindow* window, QObject* parentItem);

    bool hasCamera() const override;
    void browseLibrary(Chosen chosen) override;
    void launchCamera(Chosen chosen) override;

private slots:
    void libraryAccepted();
    void libraryRejected();
    void cameraSaved(const QString& file);
    void cameraFailed(const QString& error);

private:
    // The cameras' object, made in the engine on the first question and kept there (it follows cameras
    // plugged in later); null where the camera's QML types cannot be loaded.
    QObject* cameras() const;
    void stopCamera();

    QString m_cacheDir;
    QQmlEngine* m_engine = nullptr;
    QPointer<QWindow> m_window;
    QPointer<QObject> m_parentItem;
    QPointer<QObject> m_dialog;
    Chosen m_libraryChosen;
    mutable QPointer<QObject> m_cameras;
    mutable bool m_camerasTried = false;
    // The capture of the picture being taken (a child of the cameras' object), and whom it goes to.
    QPointer<QObject> m_capture;
    Chosen m_cameraChosen;
};
