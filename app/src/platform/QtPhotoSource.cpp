/*
 * Gets pictures from a QML file dialog or a QML camera, both built at run time from the source
 * strings below, and passes the file's address to the caller's callback. Each path keeps its
 * running object and its callback in a pair of members: while the object exists a further request
 * is dropped, and both are cleared before the callback runs. attach must come first, since both
 * paths need the engine. Properties, signals and methods of the QML objects are reached by name,
 * so the names in the QML and the C++ must match.
 */
#include "platform/QtPhotoSource.h"

#include <QDir>
#include <QLoggingCategory>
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

// The cameras, and the capture of one still picture at a time. QML's own multimedia types, so that
// QtMultimedia is loaded when this is first made, not linked into the app.
const char* const kCameraSource = R"qml(
import QtQuick
import QtMultimedia
QtObject {
    id: cameras

    readonly property MediaDevices devices: MediaDevices {}
    readonly property bool hasCamera: devices.videoInputs.length > 0
    // One still picture into `file` once started: saved(file) when it is written, failed(error) when the
    // camera or the capture fails.
    readonly property Component capture: Component {
        CaptureSession {
            id: session

            required property string file
            signal saved(string file)
            signal failed(string error)

            function start() {
                camera.start()
            }

            camera: Camera {
                id: camera
                cameraDevice: cameras.devices.defaultVideoInput
                onErrorOccurred: (error, errorString) => session.failed(errorString)
            }
            imageCapture: ImageCapture {
                onReadyForCaptureChanged: (ready) => {
                    if (ready)
                        captureToFile(session.file)
                }
                onImageSaved: (id, fileName) => session.saved(fileName)
                onErrorOccurred: (id, error, errorString) => session.failed(errorString)
            }
        }
    }
}
)qml";

} // namespace

QtPhotoSource::QtPhotoSource(QString cacheDir)
    : m_cacheDir(std::move(cacheDir))
{
}

// Deleting the cameras' object also deletes a capture still running, which is its child.
QtPhotoSource::~QtPhotoSource()
{
    // Whatever the engine has not taken down with it already.
    delete m_cameras;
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
    // A request made while a dialog is open is dropped, and its callback never runs.
    if (!m_engine || !m_parentItem || m_dialog)
        return;
    QQmlComponent component(m_engine);
    component.setData(kDialogSource, QUrl(QStringLiteral("qrc:/velmora/PhotoLibraryDialog.qml")));
    // The dialog finds its window through its parent, before it completes.
    QObject* dialog =
        component.beginCreate(qmlContext(m_parentItem) ? qmlContext(m_parentItem) : m_engine->rootContext());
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
    // The dialog's class is known only to QML, so signals and slots are matched by text at run
    // time: a wrong name compiles and merely logs a warning.
    connect(dialog, SIGNAL(accepted()), this, SLOT(libraryAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(libraryRejected()));
    QMetaObject::invokeMethod(dialog, "open");
}

void QtPhotoSource::libraryAccepted()
{
    // Read first, because libraryRejected lets go of the dialog that holds the address.
    const QUrl picture = m_dialog ? m_dialog->property("selectedFile").toUrl() : QUrl();
    // Moved out because libraryRejected clears m_libraryChosen. The state is empty by the time the
    // callback runs, so it may open the library again.
    const Chosen chosen = std::exchange(m_libraryChosen, nullptr);
    libraryRejected();
    if (!picture.isEmpty() && chosen)
        chosen(picture);
}

void QtPhotoSource::libraryRejected()
{
    m_libraryChosen = nullptr;
    // m_dialog is emptied before the close, so a rejected signal raised by closing would find
    // nothing left to do.
    if (QObject* dialog = std::exchange(m_dialog, nullptr)) {
        QMetaObject::invokeMethod(dialog, "close");
        dialog->deleteLater();
    }
}

QObject* QtPhotoSource::cameras() const
{
    // Loading is tried once: after a failure, later calls return null without compiling the QML
    // again. A call before attach does not use up that one try.
    if (m_camerasTried || !m_engine)
        return m_cameras;
    m_camerasTried = true;
    QQmlComponent component(m_engine);
    component.setData(kCameraSource, QUrl(QStringLiteral("qrc:/velmora/Cameras.qml")));
    m_cameras = component.create();
    if (!m_cameras) {
        qCWarning(lcPhotos) << "no camera: its QML types could not be loaded:" << component.errorString();
        return nullptr;
    }
    // It goes with the engine it was made in.
    m_cameras->setParent(m_engine);
    return m_cameras;
}

bool QtPhotoSource::hasCamera() const
{
    const QObject* found = cameras();
    return found && found->property("hasCamera").toBool();
}

void QtPhotoSource::launchCamera(Chosen chosen)
{
    // hasCamera also makes m_cameras on first use, so the pointer is set when the code below reads
    // it.
    if (m_capture || !hasCamera())
        return;
    auto* component = m_cameras->property("capture").value<QQmlComponent*>();
    QDir().mkpath(m_cacheDir);
    // The name is the same for each picture, so the address alone does not tell two pictures
    // apart.
    const QString file = QDir(m_cacheDir).filePath(QStringLiteral("camera.jpg"));
    QObject* capture =
        component ? component->createWithInitialProperties({{QStringLiteral("file"), file}}) : nullptr;
    if (!capture) {
        qCWarning(lcPhotos) << "the camera could not be made:"
                            << (component ? component->errorString() : QString());
        return;
    }
    capture->setParent(m_cameras);
    m_capture = capture;
    m_cameraChosen = std::move(chosen);
    // Connected before the start, so that a camera failing at once is still noticed.
    connect(capture, SIGNAL(saved(QString)), this, SLOT(cameraSaved(QString)));
    connect(capture, SIGNAL(failed(QString)), this, SLOT(cameraFailed(QString)));
    QMetaObject::invokeMethod(capture, "start");
}

void QtPhotoSource::cameraSaved(const QString& file)
{
    // Taken before stopCamera clears it. As m_capture is empty by then too, the callback may
    // launch the camera again.
    const Chosen chosen = std::exchange(m_cameraChosen, nullptr);
    stopCamera();
    if (chosen)
        chosen(QUrl::fromLocalFile(file));
}

void QtPhotoSource::cameraFailed(const QString& error)
{
    // The caller is not told: stopCamera drops the callback without running it.
    qCWarning(lcPhotos) << "the camera took no picture:" << error;
    stopCamera();
}

void QtPhotoSource::stopCamera()
{
    m_cameraChosen = nullptr;
    // Called from the capture's own signals: it goes once control has left it.
    if (QObject* capture = std::exchange(m_capture, nullptr))
        capture->deleteLater();
}
