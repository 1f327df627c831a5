/*
 * Reads atlas descriptions and their pictures, finds regions by name and keeps one texture of the
 * picture per window. The shared instances are function statics, so each is loaded on its first
 * use and kept until the program ends. The default one passes names it lacks along a chain, to the
 * later icons and then to the large pictures. Textures are made on demand in texture() and deleted
 * by dropTexture() when the window's scene graph goes, both under the same mutex.
 */
#include "graphics/AssetsManager.h"

#include "data/languages/L.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QQuickWindow>
#include <QSGTexture>
#include <QXmlStreamReader>

namespace {

Q_LOGGING_CATEGORY(lcAssets, "velmora.assets")

const QString assetsProvider = QStringLiteral("assets");
const QString tutorialProvider = QStringLiteral("tutorial");

} // namespace

// Failures are only logged and the object stays usable: without its description it has no regions,
// and without its picture getTexture gives invalid regions for the names it does have.
AssetsManager::AssetsManager(const QString& descriptionPath, AssetsManager& (*fallback)())
    : m_fallback(fallback)
{
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcAssets) << "cannot read the atlas description" << descriptionPath;
        return;
    }
    QXmlStreamReader xml(&file);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("TextureAtlas")) {
            const QString imagePath = xml.attributes().value(QLatin1String("imagePath")).toString();
            const QString picture = QFileInfo(descriptionPath).dir().filePath(imagePath);
            if (!m_image.load(picture))
                qCCritical(lcAssets) << "cannot read the atlas picture" << picture;
            // Skipping the element here would pass over the SubTexture children; going on makes
            // the next read enter them.
            continue; // into its regions
        }
        if (xml.name() == QLatin1String("SubTexture")) {
            const QXmlStreamAttributes a = xml.attributes();
            // A name that occurs twice keeps its last rectangle, and a missing or unreadable
            // number counts as 0.
            m_regions.insert(a.value(QLatin1String("name")).toString(),
                             QRect(a.value(QLatin1String("x")).toInt(), a.value(QLatin1String("y")).toInt(),
                                   a.value(QLatin1String("width")).toInt(),
                                   a.value(QLatin1String("height")).toInt()));
        }
        // Moves to the end of this element so that the next read finds its sibling. Without it the
        // read would meet the closing tag, return false and end the loop after the first region.
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        qCCritical(lcAssets) << "bad atlas description" << descriptionPath << xml.errorString();
}

// The connected lambdas hold this manager's address, so they are cut here in case a window
// outlives it.
AssetsManager::~AssetsManager()
{
    // Textures still held belong to live scene graphs, which free them with their own resources.
    for (const WindowTexture& t : std::as_const(m_textures))
        QObject::disconnect(t.invalidated);
}

AssetsManager& AssetsManager::defaultInstance()
{
    // The fallback is passed as a function, not as an instance, so the next atlas is not decoded
    // until a name is missing from this one.
    static AssetsManager instance(QStringLiteral(":/atlases/velmora_assets.xml"), &laterIconsInstance);
    return instance;
}

AssetsManager& AssetsManager::laterIconsInstance()
{
    static AssetsManager instance(QStringLiteral(":/atlases/velmora_later_icons.xml"), &picturesInstance);
    return instance;
}

AssetsManager& AssetsManager::picturesInstance()
{
    static AssetsManager instance(QStringLiteral(":/atlases/velmora_pictures.xml"));
    return instance;
}

AssetsManager& AssetsManager::tutorialInstance()
{
    // The texts are English while no language is decided (L::current()), and so are the pictures.
    const QString language = L::currentLanguage();
    // Read on each call, so after a change of language the next lookup uses the other atlas.
    return tutorialInstance(language.isEmpty() ? L::ENGLISH : language);
}

AssetsManager& AssetsManager::tutorialInstance(const QString& language)
{
    // Each decoded when its language's tutorial first shows a page.
    if (language == L::ENGLISH) {
        static AssetsManager english(QStringLiteral(":/atlases/tutorial_screens_english.xml"));
        return english;
    }
    if (language == L::SPANISH) {
        static AssetsManager spanish(QStringLiteral(":/atlases/tutorial_screens_spanish.xml"));
        return spanish;
    }
    static AssetsManager czech(QStringLiteral(":/atlases/tutorial_screens.xml"));
    return czech;
}

// Keep the returned future: one from std::async waits in its destructor, so dropping it would
// block the caller until the decoding ends. The fallback atlases are not loaded by this.
std::future<void> AssetsManager::decodeDefaultInBackground()
{
    // A first use on the GUI thread meanwhile waits for this one (the instance is a function static).
    return std::async(std::launch::async, [] { defaultInstance(); });
}

AssetsManager* AssetsManager::forProvider(const QString& id)
{
    if (id == assetsProvider)
        return &defaultInstance();
    if (id == tutorialProvider)
        return &tutorialInstance();
    return nullptr;
}

QStringList AssetsManager::providerIds()
{
    return {assetsProvider, tutorialProvider};
}

AtlasRegion AssetsManager::getTexture(const QString& name) const
{
    const auto it = m_regions.constFind(name);
    // Only a missing name moves on to the fallback, so the last atlas in the chain logs it, once.
    // A name found here whose picture failed to load is reported here.
    if (it == m_regions.constEnd() && m_fallback)
        return m_fallback().getTexture(name);
    if (it == m_regions.constEnd() || m_image.isNull()) {
        qCCritical(lcAssets).noquote() << "AssetsManager -> texture'" + name + "' is null. Deal with it!";
        return {};
    }
    return AtlasRegion(this, name, *it);
}

QStringList AssetsManager::names() const
{
    // Asking the fallback for its names loads it, so this call decodes the whole chain.
    return m_regions.keys() + (m_fallback ? m_fallback().names() : QStringList());
}

QSGTexture* AssetsManager::texture(QQuickWindow* window) const
{
    QMutexLocker lock(&m_texturesMutex);
    // Creates an empty entry for a new window. The reference holds only until the hash next
    // changes, so the lock covers its whole use.
    WindowTexture& entry = m_textures[window];
    if (!entry.texture) {
        entry.texture = window->createTextureFromImage(m_image);
        // The direct connection runs dropTexture on the thread that emits the signal, the render
        // thread under threaded rendering, while the scene graph is being torn down. A queued call
        // would come later, on the window's thread.
        entry.invalidated = QObject::connect(
            window, &QQuickWindow::sceneGraphInvalidated, window, [this, window] { dropTexture(window); },
            Qt::DirectConnection);
    }
    // The manager keeps ownership; callers must not delete the texture or use it after the scene
    // graph is invalidated.
    return entry.texture;
}

void AssetsManager::dropTexture(QQuickWindow* window) const
{
    QMutexLocker lock(&m_texturesMutex);
    // The entry is removed together with its connection, so a window whose scene graph is set up
    // again gets a new texture and a single new connection.
    const WindowTexture entry = m_textures.take(window);
    QObject::disconnect(entry.invalidated);
    delete entry.texture;
}
