// Renders one SVG picture into a PNG at the size asked for (the app's pictures are drawn as SVG sources).
// With a colour, every `currentColor` of the source is drawn in it, so one source gives an icon's forms.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <algorithm>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 5 && args.size() != 6) {
        QTextStream(stderr) << "usage: velmora-render-svg IN.svg OUT.png WIDTH HEIGHT [#RRGGBB]\n";
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "cannot read " << args[1] << "\n";
        return 1;
    }
    QByteArray svg = source.readAll();
    if (args.size() == 6)
        svg.replace("currentColor", args[5].toLatin1());
    QSvgRenderer renderer(svg);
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
    // A picture without transparency is written without alpha: the app then decodes it into the form it
    // draws from, with no conversion and half the work.
    bool opaque = true;
    for (int y = 0; opaque && y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        opaque = std::all_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
    }
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (!image.save(args[2], "PNG")) {
        QTextStream(stderr) << "cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
