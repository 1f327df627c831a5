/*
 * Cuts a region's pixels out of its atlas picture.
 */
#include "graphics/AtlasRegion.h"

#include "graphics/AssetsManager.h"

QImage AtlasRegion::image() const
{
    return isValid() ? m_atlas->image().copy(m_rect) : QImage();
}
