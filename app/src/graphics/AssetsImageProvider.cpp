/*
 * Connects QML image URLs to the atlases: one provider is registered per atlas id, and each
 * request looks up its atlas, takes the named region and scales it to the size asked for.
 */
#include "graphics/AssetsImageProvider.h"

#include "graphics/AssetsManager.h"

#include <QQmlEngine>

void AssetsImageProvider::registerProviders(QQmlEngine& engine)
{
    // The engine takes ownership of each provider, so none is deleted here.
    for (const QString& providerId : AssetsManager::providerIds())
        engine.addImageProvider(providerId, new AssetsImageProvider(providerId));
}

AssetsImageProvider::AssetsImageProvider(const QString& providerId)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_providerId(providerId)
{
}

QImage AssetsImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image = AssetsManager::forProvider(m_providerId)->getTexture(id).image();
    // The size reported is the region's own, taken before scaling, as Qt expects of a provider.
    if (size)
        *size = image.size();
    if (image.isNull())
        return image;
    // A view may ask for one side only (sourceSize.width); the other then keeps the aspect ratio.
    if (requestedSize.width() > 0 && requestedSize.height() > 0)
        return image.scaled(requestedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A 64x32 region asked for with width 32 comes out as 32x16.
    if (requestedSize.width() > 0)
        return image.scaledToWidth(requestedSize.width(), Qt::SmoothTransformation);
    if (requestedSize.height() > 0)
        return image.scaledToHeight(requestedSize.height(), Qt::SmoothTransformation);
    return image;
}
