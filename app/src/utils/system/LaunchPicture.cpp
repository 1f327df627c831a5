/*
 * Chooses the launch picture's file name by fixed rules, with exact comparisons of the iOS screen
 * sizes.
 */
#include "utils/system/LaunchPicture.h"

QString LaunchPicture::forDevice(const QString& manufacturer, int width, int height,
                                 const QString& orientation)
{
    if (manufacturer.contains(QLatin1String("iOS"))) {
        // Matters only for the two sizes below that have a landscape picture.
        const bool portrait =
            orientation == QLatin1String("default") || orientation == QLatin1String("upsideDown");
        if (width == 1536 && height == 2048)
            return portrait ? QStringLiteral("Default-Portrait@2x.png")
                            : QStringLiteral("Default-Landscape@2x.png");
        if (width == 768 && height == 1024)
            return portrait ? QStringLiteral("Default-Portrait.png")
                            : QStringLiteral("Default-Landscape.png");
        // 640 by 1136 gets the 568h picture, 640 by any other height the plain @2x one.
        if (width == 640)
            return height == 1136 ? QStringLiteral("Default-568h@2x.png") : QStringLiteral("Default@2x.png");
        if (width == 320)
            return QStringLiteral("Default.png");
    }
    // Also reached on iOS when no size matches, such as 2048 by 1536: the sides are not swapped.
    return QStringLiteral("splash_480x800.png");
}
