#pragma once

#include "graphics/AtlasRegion.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An atlas image that keeps its aspect ratio whichever side is set: the side set last decides, the other
// follows. Drawn straight from the atlas's one texture.
class ResizableImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The region's name in the atlas.
    Q_PROPERTY(QString texture READ texture WRITE setTexture NOTIFY textureChanged)
    // Which atlas holds it: "assets" (every icon, the default) or "tutorial".
    Q_PROPERTY(QString atlas READ atlas WRITE setAtlas NOTIFY atlasChanged)
    // Region width / region height.
    Q_PROPERTY(double aspectRatio READ aspectRatio NOTIFY textureChanged)

public:
    explicit ResizableImage(QQuickItem* parent = nullptr);

    QString texture() const { return m_name; }
    void setTexture(const QString& name);
    QString atlas() const { return m_atlas; }
    void setAtlas(const QString& atlas);
    double aspectRatio() const { return m_aspectRatio; }

    const AtlasRegion& region() const { return m_region; }
    // Shows another region: the aspect ratio becomes the region's and the width stays. The first region
    // gives the picture its own size, unless a side was already set.
    void setRegion(const AtlasRegion& region);

signals:
    void textureChanged();
    void atlasChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    void lookUp();
    // Whole pixels, truncated.
    void fitToWidth(double width);
    void fitToHeight(double height);
    void resizeTo(const QSizeF& size);

    QString m_atlas = QStringLiteral("assets");
    QString m_name;
    AtlasRegion m_region;
    double m_aspectRatio = 0;
    // Set while the item corrects its own other side.
    bool m_resizing = false;
};
