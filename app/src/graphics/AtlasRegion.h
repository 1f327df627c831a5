#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class AssetsManager;

// One named region of an atlas: the atlas it lies in and its rectangle there. A small value; the atlas
// picture itself is never copied by it.
class AtlasRegion {
public:
    AtlasRegion() = default;
    AtlasRegion(const AssetsManager* atlas, const QString& name, const QRect& rect)
        : m_atlas(atlas)
        , m_name(name)
        , m_rect(rect)
    {
    }

    // False for a name the atlas does not hold.
    bool isValid() const { return m_atlas && !m_rect.isEmpty(); }
    const AssetsManager* atlas() const { return m_atlas; }
    const QString& name() const { return m_name; }
    QRect rect() const { return m_rect; }
    QSize size() const { return m_rect.size(); }
    // A copy of the region's pixels (a null image for an invalid region).
    QImage image() const;

    bool operator==(const AtlasRegion& other) const = default;

private:
    const AssetsManager* m_atlas = nullptr;
    QString m_name;
    QRect m_rect;
};
