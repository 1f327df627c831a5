// Renders one SVG picture into a PNG at the size asked for (the app's pictures are drawn as SVG sources).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 5) {
        QTextStream(stderr) << "usage: velmora-render-svg IN.svg OUT.png WIDTH HEIGHT\n";
        return 2;
    }
    QSvgRenderer renderer(args[1]);
    if (!renderer.isValid()) {
        QTextStream(stderr) << "cannot read " << args[1] << "\n";
        return 1;
    }
    const QSize size(args[3].toInt(), args[4].toInt());
    if (size.isEmpty()) {
        QTextStream(stderr) << "bad size " << args[3] << "x" << args[4] << "\n";
        return 2;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter);
    painter.end();
    if (!image.save(args[2], "PNG")) {
        QTextStream(stderr) << "cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
