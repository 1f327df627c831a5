// Cuts the tutorial's pictures out of a tour of TutorialPictureFlows (velmora --tour with
// VELMORA_TOUR_FLOWS=tutorial-pictures): velmora-tutorial-pictures TOUR_DIR OUT_DIR
//
// The tour's tour.txt names each step and its PNG; the steps "search", "map", "fav", "notif" and "comp"
// are the five screens. Each is cut from the top of its screenshot, as wide as it is and as high as the
// window of the tutorial's phone frame needs (app/assets/pictures/tutorialOverlay.svg), and written as
// OUT_DIR/NAME.png; ./dev tutorial-pictures then reduces them to a palette.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTextStream>
#include <cmath>

namespace {

// The frame is 640 x 1024 units; its window is 904 units high and reaches the bottom edge. TutorialPage
// shows the picture 0.874 of the frame's width wide, standing on the bottom edge: 4 units more than the
// window keep its top edge under the frame.
constexpr double frameWidth = 640;
constexpr double windowHeight = 904;
constexpr double hiddenUnderTheFrame = 4;
constexpr double pictureWidthOfFrame = 0.874;
constexpr double heightPerWidth = (windowHeight + hiddenUnderTheFrame) / (pictureWidthOfFrame * frameWidth);

const QStringList names{QStringLiteral("search"), QStringLiteral("map"), QStringLiteral("fav"),
                        QStringLiteral("notif"), QStringLiteral("comp")};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: velmora-tutorial-pictures TOUR_DIR OUT_DIR\n";
        return 2;
    }
    const QDir tour(args[1]);
    QFile log(tour.filePath(QStringLiteral("tour.txt")));
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream(stderr) << "cannot read " << log.fileName() << "\n";
        return 1;
    }
    // Step name -> its screenshot. A line is the step's number, name, screen and PNG; a failed step's
    // has no PNG.
    QHash<QString, QString> shots;
    while (!log.atEnd()) {
        const QStringList fields = QString::fromUtf8(log.readLine()).trimmed().split(QLatin1Char('\t'));
        if (fields.size() == 4)
            shots.insert(fields[1], fields[3]);
    }
    if (!QDir().mkpath(args[2])) {
        QTextStream(stderr) << "cannot make " << args[2] << "\n";
        return 1;
    }
    for (const QString& name : names) {
        if (!shots.contains(name)) {
            QTextStream(stderr) << log.fileName() << " has no step " << name << "\n";
            return 1;
        }
        const QString path = tour.filePath(shots.value(name));
        const QImage shot(path);
        if (shot.isNull()) {
            QTextStream(stderr) << "cannot read " << path << "\n";
            return 1;
        }
        const int height = int(std::ceil(shot.width() * heightPerWidth));
        if (height > shot.height()) {
            QTextStream(stderr) << path << " is " << shot.width() << "x" << shot.height() << ", lower than the "
                                << height << " pixels the frame's window needs\n";
            return 1;
        }
        const QString out = QDir(args[2]).filePath(name + QStringLiteral(".png"));
        if (!shot.copy(0, 0, shot.width(), height).convertToFormat(QImage::Format_RGB888).save(out, "PNG")) {
            QTextStream(stderr) << "cannot write " << out << "\n";
            return 1;
        }
    }
    return 0;
}
