#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The app's one look: colours, text sizes in screen units and the two font style names the screens ask
// for. The style names are served by fonts bundled with the app: "SourceSansPro" by Open Sans, "Helvetica"
// by Liberation Sans (a phone that has a font of that name keeps its own).
class VelmoraTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor headerGradientStart READ headerGradientStart CONSTANT)
    Q_PROPERTY(QColor headerGradientEnd READ headerGradientEnd CONSTANT)
    Q_PROPERTY(QColor footerColor READ footerColor CONSTANT)
    Q_PROPERTY(QColor delimiterColor READ delimiterColor CONSTANT)
    Q_PROPERTY(QColor textOnAccent READ textOnAccent CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor CONSTANT)
    Q_PROPERTY(QColor rowColor READ rowColor CONSTANT)
    Q_PROPERTY(QColor listBackground READ listBackground CONSTANT)
    Q_PROPERTY(QString mainFont READ mainFont CONSTANT)
    Q_PROPERTY(QString secondaryFont READ secondaryFont CONSTANT)
    // s, the display scale (screen units for views that belong to no screen).
    Q_PROPERTY(double scale READ scale CONSTANT)
    // The user's text size setting (1 to 1.5): every text size is multiplied by it.
    Q_PROPERTY(double fontScale READ fontScale CONSTANT)
    // The width of a border or a dividing line: a pixel a side of s, and never less than one pixel of
    // what shows the stage (the desktop window draws it scaled down to fit the monitor).
    Q_PROPERTY(int hairline READ hairline CONSTANT)
    // Text sizes in pixels: multiples of s and of the text size setting, truncated.
    Q_PROPERTY(int titleSize READ titleSize CONSTANT)
    Q_PROPERTY(int textSize READ textSize CONSTANT)
    Q_PROPERTY(int smallTextSize READ smallTextSize CONSTANT)
    Q_PROPERTY(int badgeTextSize READ badgeTextSize CONSTANT)

public:
    static inline const QString MAIN_FONT = QStringLiteral("SourceSansPro");
    static inline const QString SECONDARY_FONT = QStringLiteral("Helvetica");
    // The bundled families that stand for the two style names.
    static inline const QString MAIN_FONT_FAMILY = QStringLiteral("Open Sans");
    static inline const QString SECONDARY_FONT_FAMILY = QStringLiteral("Liberation Sans");

    explicit VelmoraTheme(QObject* parent = nullptr);

    // Loads the bundled fonts, maps the style names onto them and makes "SourceSansPro" the application's
    // font, before the engine shows its first view. Safe to call more than once.
    static void install(QQmlEngine& engine);

    QColor accent() const;
    QColor headerGradientStart() const;
    QColor headerGradientEnd() const;
    QColor footerColor() const;
    QColor delimiterColor() const;
    QColor textOnAccent() const { return QColor(0xFFFFFF); }
    QColor textColor() const { return QColor(0x222831); }
    QColor secondaryTextColor() const { return QColor(0x6B7680); }
    QColor rowColor() const { return QColor(0xFFFFFF); }
    QColor listBackground() const { return QColor(0xE4E8EB); }
    QString mainFont() const { return MAIN_FONT; }
    // Reads the secondary style's fonts on first use.
    QString secondaryFont() const;
    double scale() const;
    double fontScale() const;
    int hairline() const;
    // The stage's pixels per pixel shown (1 on a phone, less in a desktop window smaller than the stage).
    static void setDisplayedScale(double scale);
    int titleSize() const;
    int textSize() const;
    int smallTextSize() const;
    int badgeTextSize() const;

private:
    static void loadFonts();
};
