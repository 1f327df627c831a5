#pragma once

#include "platform/PhotoSource.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QQmlEngine;
class QWindow;
class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// The photo library through Qt Quick's file dialog (the platform's own picker where there is one; on
// the desktop a file dialog over the pictures folder), and the camera through QtMultimedia: the default
// camera takes one still picture into the cache folder. A device without a camera reports none.
class QtPhotoSource final : public QObject, public PhotoSource {
    Q_OBJECT

public:
    // The dialog's object name, for whoever drives the app (the tour).
    static inline const QString DIALOG_NAME = QStringLiteral("photoLibraryDialog");

    explicit QtPhotoSource(QString cacheDir);
    ~QtPhotoSource() override;

    // The dialog lives in the app's engine, over its window, as a child of `parentItem` (the window's
    // content item); until then the library opens nothing.
    void attach(QQmlEngine* engine, QWindow* window, QObject* parentItem);

    bool hasCamera() const override;
    void browseLibrary(Chosen chosen) override;
    void launchCamera(Chosen chosen) override;

private slots:
    void libraryAccepted();
    void libraryRejected();

private:
    void stopCamera();

    QString m_cacheDir;
    QQmlEngine* m_engine = nullptr;
    QPointer<QWindow> m_window;
    QPointer<QObject> m_parentItem;
    QPointer<QObject> m_dialog;
    Chosen m_libraryChosen;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
};
