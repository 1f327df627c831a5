#pragma once

#include "graphics/AtlasRegion.h"

#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <future>

class QQuickWindow;
class QSGTexture;

// One image atlas: a picture with named regions, read from its atlas description (the XML file that names
// the picture beside it). The app has four, each made on first use: the icons of the first screens (the
// home list with its header, footer and menu), the other icons (the detail's, the editors'), the large
// pictures (the detail's and the tutorial overlay's) and the tutorial's screenshots, one atlas a language.
class AssetsManager {
public:
    // A name the atlas lacks is looked up in `fallback`'s atlas, when there is one.
    explicit AssetsManager(const QString& descriptionPath, AssetsManager& (*fallback)() = nullptr);
    ~AssetsManager();
    AssetsManager(const AssetsManager&) = delete;
    AssetsManager& operator=(const AssetsManager&) = delete;

    // Every icon and picture of the app: the first screens' icons, with the other icons' atlas and the
    // large pictures' behind them.
    static AssetsManager& defaultInstance();
    // The tutorial's screenshots of the interface language (L::current()'s), so the pages show the screens
    // as the user sees them.
    static AssetsManager& tutorialInstance();
    // Those of one language ("czech", "english", "spanish"); Czech's, "tutorial_screens", for any other.
    static AssetsManager& tutorialInstance(const QString& language);
    // Decodes defaultInstance's picture on a worker thread while the app starts; the future ends with it.
    static std::future<void> decodeDefaultInBackground();
    // The atlas behind an image provider id ("assets" or "tutorial"); null for any other.
    static AssetsManager* forProvider(const QString& id);
    // The ids that forProvider knows: image://assets/NAME, image://tutorial/NAME.
    static QStringList providerIds();

    // The region of that name; an invalid region (and an error in the log) for a name the atlas (and its
    // fallback) lacks.
    AtlasRegion getTexture(const QString& name) const;
    // The regions' names, the fallback's included.
    QStringList names() const;
    const QImage& image() const { return m_image; }

    // The atlas picture as one texture of the window's scene graph, made on first use and dropped with the
    // scene graph. Called from the render thread while it syncs the items.
    QSGTexture* texture(QQuickWindow* window) const;

private:
    struct WindowTexture {
        QSGTexture* texture = nullptr;
        QMetaObject::Connection invalidated;
    };

    void dropTexture(QQuickWindow* window) const;

    static AssetsManager& laterIconsInstance();
    static AssetsManager& picturesInstance();

    QImage m_image;
    QHash<QString, QRect> m_regions;
    AssetsManager& (*m_fallback)() = nullptr;
    // Each window renders on its own thread.
    mutable QMutex m_texturesMutex;
    mutable QHash<QQuickWindow*, WindowTexture> m_textures;
};
