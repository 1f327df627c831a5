#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

// Hands the regions of one atlas to QML images (image://assets/heart_full).
//
// Each request gets a copy of the region: the engine caches it per name, and the scene graph packs such
// small images into its own shared texture, so icons still draw in batches. Sharing the atlas texture
// itself would need a texture subclass built on the scene graph's internals; ResizableImage does share it.
class AssetsImageProvider final : public QQuickImageProvider {
public:
    // Serves every atlas of AssetsManager::providerIds() to the engine's views.
    static void registerProviders(QQmlEngine& engine);

    // The atlas is asked for on the first request, so an atlas no screen shows is never decoded.
    explicit AssetsImageProvider(const QString& providerId);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QString m_providerId;
};
