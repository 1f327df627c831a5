#include "platform/QtPhotoSource.h"

#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QWindow>

Q_LOGGING_CATEGORY(lcPhotos, "velmora.photos")

namespace {

const char* const kDialogSource = R"qml(
import QtQuick
import QtQuick.Dialogs
FileDialog {
    fileMode: FileDialog.OpenFile
    nameFilters: ["Pictures (*.jpg *.jpeg *.png *.JPG *.JPEG *.PNG)"]
}
)qml";

} // namespace

QtPhotoSource::QtPhotoSource(QString cacheDir)
    : m_cacheDir(std::move(cacheDir))
{
}

QtPhotoSource::~QtPhotoSource()
{
    stopCamera();
    delete m_dialog;
}

void QtPhotoSource::attach(QQmlEngine* engine, QWindow* window, QObject* parentItem)
{
    m_engine = engine;
    m_window = window;
    m_parentItem = parentItem;
}

void QtPhotoSource::browseLibrary(Chosen chosen)
{
    if (!m_engine || !m_parentItem || m_dialog)
        return;
    QQmlComponent component(m_engine);
    component.setData(kDialogSource, QUrl(QStringLiteral("qrc:/velmora/PhotoLibraryDialog.qml")));
    // The dialog finds its window through its parent, before it completes.
    QObject* dialog = component.beginCreate(qmlContext(m_parentItem) ? qmlContext(m_parentItem) : m_engine->rootContext());
    if (dialog) {
        dialog->setParent(m_parentItem);
        component.completeCreate();
    }
    if (!dialog) {
        qCWarning(lcPhotos) << "the photo library dialog could not be made:" << component.errorString();
        return;
    }
    dialog->setObjectName(DIALOG_NAME);
    dialog->setProperty("parentWindow", QVariant::fromValue(m_window.data()));
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(QStandardPaths::writableLocation(
                                             QStandardPaths::PicturesLocation)));
    m_dialog = dialog;
    m_libraryChosen = std::move(chosen);
    connect(dialog, SIGNAL(accepted()), this, SLOT(libraryAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(libraryRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QtPhotoSource::libraryAccepted()
{
    const QUrl picture = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    const Chosen chosen = std::exchange(m_libraryChosen, nullptr);
    libraryRejected();
    if (!picture.isEmpty() && chosen)
        chosen(picture);
}

void QtPhotoSource::libraryRejected()
{
    m_libraryChosen = nullptr;
    if (QObject* dialog = std::exchange(m_dialog, nullptr)) {
        QMetaObject::invokeMethod(dialog, "close");
        dialog->deleteLater();
    }
}

bool QtPhotoSource::hasCamera() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtPhotoSource::launchCamera(Chosen chosen)
{
    if (m_camera || !hasCamera())
        return;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
    m_capture = std::make_unique<QImageCapture>();
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    QDir().mkpath(m_cacheDir);
    const QString file = QDir(m_cacheDir).filePath(QStringLiteral("camera.jpg"));
    connect(m_capture.get(), &QImageCapture::readyForCaptureChanged, this, [this, file](bool ready) {
        if (ready && m_capture)
            m_capture->captureToFile(file);
    });
    connect(m_capture.get(), &QImageCapture::imageSaved, this,
            [this, chosen = std::move(chosen)](int, const QString& saved) {
                stopCamera();
                chosen(QUrl::fromLocalFile(saved));
            });
    connect(m_capture.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& error) {
                qCWarning(lcPhotos) << "the camera took no picture:" << error;
                stopCamera();
            });
    connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& error) {
        qCWarning(lcPhotos) << "the camera did not start:" << error;
        stopCamera();
    });
    m_camera->start();
}

void QtPhotoSource::stopCamera()
{
    // Called from the capture's own signals: the objects go once control has left them.
    if (m_capture)
        m_capture.release()->deleteLater();
    if (m_camera)
        m_camera.release()->deleteLater();
    if (m_session)
        m_session.release()->deleteLater();
}
