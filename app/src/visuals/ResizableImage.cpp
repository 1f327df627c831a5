/*
 * Draws one named region of an atlas and keeps the item's size in that region's proportions. A new
 * name or atlas leads to a lookup, which stores the region and its aspect ratio and refits the
 * item. Size changes from outside arrive in geometryChange and are refitted the same way. Each
 * path ends in update(), after which the scene graph node is brought in line with the region and
 * size.
 */
#include "visuals/ResizableImage.h"

#include "graphics/AssetsManager.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QSGImageNode>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(lcVisuals, "velmora.visuals")

} // namespace

ResizableImage::ResizableImage(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ResizableImage::setTexture(const QString& name)
{
    // A name whose lookup failed is tried again when it is set again.
    if (name == m_name && m_region.isValid())
        return;
    m_name = name;
    lookUp();
}

void ResizableImage::setAtlas(const QString& atlas)
{
    if (atlas == m_atlas)
        return;
    m_atlas = atlas;
    emit atlasChanged();
    // With no name yet there is nothing to look up; setTexture does it later.
    if (!m_name.isEmpty())
        lookUp();
}

void ResizableImage::lookUp()
{
    const AssetsManager* atlas = AssetsManager::forProvider(m_atlas);
    if (!atlas)
        qCCritical(lcVisuals) << "no atlas" << m_atlas;
    setRegion(atlas ? atlas->getTexture(m_name) : AtlasRegion());
}

void ResizableImage::setRegion(const AtlasRegion& region)
{
    if (!region.isValid()) {
        // Nothing to draw: the item stays, empty, rather than taking the app down.
        qCCritical(lcVisuals).noquote()
            << "ResizableImage -> texture '" + m_name + "' is null. Deal with it!";
        m_region = {};
        m_aspectRatio = 0;
        emit textureChanged();
        update();
        return;
    }
    // Must be read before m_region is replaced.
    const bool first = !m_region.isValid();
    m_region = region;
    m_name = region.name();
    m_aspectRatio = double(region.size().width()) / region.size().height();
    // Only a first region on an unsized item brings its own size. Otherwise a set width wins, and
    // the height decides only where there is no width.
    if (first && width() <= 0 && height() <= 0)
        resizeTo(region.size());
    else if (width() > 0)
        fitToWidth(width());
    else
        fitToHeight(height());
    emit textureChanged();
    update();
}

void ResizableImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_resizing || m_aspectRatio <= 0)
        return;
    // When both sides change at once the width decides.
    if (newGeometry.width() != oldGeometry.width())
        fitToWidth(newGeometry.width());
    else if (newGeometry.height() != oldGeometry.height())
        fitToHeight(newGeometry.height());
}

void ResizableImage::fitToWidth(double width)
{
    const double w = std::trunc(width);
    // A width of 100.7 at a ratio of 1.5 becomes 100 × 66.
    resizeTo(QSizeF(w, std::trunc(w / m_aspectRatio)));
}

void ResizableImage::fitToHeight(double height)
{
    const double h = std::trunc(height);
    resizeTo(QSizeF(std::trunc(h * m_aspectRatio), h));
}

void ResizableImage::resizeTo(const QSizeF& size)
{
    // setSize calls geometryChange before it returns; without the flag the corrected side would
    // count as a new outside change and be fitted again.
    m_resizing = true;
    setSize(size);
    m_resizing = false;
    update();
}

QSGNode* ResizableImage::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (!m_region.isValid() || width() <= 0 || height() <= 0) {
        // The old node belongs to this function, so it has to be deleted when none is returned.
        delete oldNode;
        return nullptr;
    }
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(false); // the atlas's, shared by every image of the window
        node->setFiltering(QSGTexture::Linear);
    }
    // Set on every pass, because a reused node may still hold the previous region, atlas or size.
    node->setTexture(m_region.atlas()->texture(window()));
    node->setSourceRect(m_region.rect());
    node->setRect(boundingRect());
    return node;
}
