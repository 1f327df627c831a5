// Renders every SVG of a folder at its declared size (and takes every PNG, the tutorial's screenshots, as
// it is) and packs them into one atlas picture with the usual
// atlas description: velmora-pack-atlas SVG_DIR OUT.png OUT.xml [NAME...]
// Each NAME must be among the pictures: an atlas that lacks a region the app asks for fails the build.
//
// Shelf packing: pictures sorted by height (tallest first) fill rows left to right; of the row widths tried
// the one giving the smallest atlas wins. Every picture keeps 2 px of transparent padding so
// that smoothed sampling at a region's edge never picks up its neighbour.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int padding = 2;
// Phones' GPUs take textures up to this side.
constexpr int maxSide = 2048;

struct Picture {
    QString name;
    QImage image;
    QPoint position;
};

bool render(const QFileInfo& file, Picture& picture)
{
    // Screenshots come as they are.
    if (file.suffix() == QLatin1String("png")) {
        picture.name = file.completeBaseName();
        picture.image = QImage(file.filePath()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (picture.image.isNull())
            QTextStream(stderr) << "cannot read " << file.filePath() << "\n";
        return !picture.image.isNull();
    }
    QSvgRenderer renderer(file.filePath());
    if (!renderer.isValid()) {
        QTextStream(stderr) << "cannot read " << file.filePath() << "\n";
        return false;
    }
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        QTextStream(stderr) << file.filePath() << " declares no width and height\n";
        return false;
    }
    picture.name = file.completeBaseName();
    picture.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture.image.fill(Qt::transparent);
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    return true;
}

// Places the pictures on shelves of the given width, tallest first, and returns the atlas size.
QSize placeOnShelves(std::vector<Picture>& pictures, int rowWidth)
{
    int x = padding;
    int y = padding;
    int shelfHeight = 0;
    int width = 0;
    for (Picture& p : pictures) {
        if (x + p.image.width() + padding > rowWidth && x > padding) {
            y += shelfHeight + padding;
            x = padding;
            shelfHeight = 0;
        }
        p.position = QPoint(x, y);
        x += p.image.width() + padding;
        shelfHeight = std::max(shelfHeight, p.image.height());
        width = std::max(width, x);
    }
    return QSize(width, y + shelfHeight + padding);
}

// Tries row widths from the square root of the total area to twice it (within maxSide) and keeps the
// smallest atlas: a few tall pictures waste much of their shelf at the square-root width.
QSize pack(std::vector<Picture>& pictures)
{
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        if (a.image.height() != b.image.height())
            return a.image.height() > b.image.height();
        return a.name < b.name;
    });
    double area = 0;
    int widest = 0;
    for (const Picture& p : pictures) {
        area += double(p.image.width() + padding) * (p.image.height() + padding);
        widest = std::max(widest, p.image.width() + 2 * padding);
    }
    const int side = int(std::ceil(std::sqrt(area)));
    int bestWidth = 0;
    qint64 bestArea = 0;
    const int narrowest = std::max(widest, std::min(side, maxSide));
    for (int rowWidth = narrowest; rowWidth <= std::max(narrowest, std::min(2 * side, maxSide));
         rowWidth += 8) {
        const QSize size = placeOnShelves(pictures, rowWidth);
        const qint64 packed = qint64(size.width()) * size.height();
        if (bestWidth == 0 || packed < bestArea) {
            bestWidth = rowWidth;
            bestArea = packed;
        }
    }
    return placeOnShelves(pictures, bestWidth);
}

bool writeDescription(const QString& path, const QString& imagePath, const std::vector<Picture>& pictures)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TextureAtlas"));
    xml.writeAttribute(QStringLiteral("imagePath"), imagePath);
    for (const Picture& p : pictures) {
        xml.writeEmptyElement(QStringLiteral("SubTexture"));
        xml.writeAttribute(QStringLiteral("name"), p.name);
        xml.writeAttribute(QStringLiteral("x"), QString::number(p.position.x()));
        xml.writeAttribute(QStringLiteral("y"), QString::number(p.position.y()));
        xml.writeAttribute(QStringLiteral("width"), QString::number(p.image.width()));
        xml.writeAttribute(QStringLiteral("height"), QString::number(p.image.height()));
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "usage: velmora-pack-atlas SVG_DIR OUT.png OUT.xml [NAME...]\n";
        return 2;
    }
    const QFileInfoList files =
        QDir(args[1]).entryInfoList({QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        QTextStream(stderr) << "no SVG files in " << args[1] << "\n";
        return 1;
    }
    std::vector<Picture> pictures(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!render(files[i], pictures[i]))
            return 1;
    }

    for (const QString& name : args.mid(4)) {
        if (std::none_of(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.name == name; })) {
            QTextStream(stderr) << args[1] << " has no picture " << name << " (" << name << ".svg or " << name
                                << ".png)\n";
            return 1;
        }
    }

    const QSize size = pack(pictures);
    if (size.width() > maxSide || size.height() > maxSide) {
        QTextStream(stderr) << "the atlas of " << args[1] << " would be " << size.width() << "x"
                            << size.height() << ", more than " << maxSide << " on a side\n";
        return 1;
    }
    QImage atlas(size, QImage::Format_ARGB32_Premultiplied);
    atlas.fill(Qt::transparent);
    QPainter painter(&atlas);
    for (const Picture& p : pictures)
        painter.drawImage(p.position, p.image);
    painter.end();

    if (!atlas.save(args[2], "PNG")) {
        QTextStream(stderr) << "cannot write " << args[2] << "\n";
        return 1;
    }
    return writeDescription(args[3], QFileInfo(args[2]).fileName(), pictures) ? 0 : 1;
}
