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
    Q_PROPERTY(QColor brandAccent READ brandAccent CONSTANT)
    Q_PROPERTY(QColor headerGradientStart READ headerGradientStart CONSTANT)
    Q_PROPERTY(QColor headerGradientEnd READ headerGradientEnd CONSTANT)
    Q_PROPERTY(QColor footerColor READ footerColor CONSTANT)
    Q_PROPERTY(QColor delimiterColor READ delimiterColor CONSTANT)
    Q_PROPERTY(QColor textOnAccent READ textOnAccent CONSTANT)
    Q_PROPERTY(QColor textColor READ textColor CONSTANT)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor CONSTANT)
    Q_PROPERTY(QColor rowColor READ rowColor CONSTANT)
    Q_PROPERTY(QColor listBackground READ listBackground CONSTANT)
    Q_PROPERTY(QColor placeholderColor READ placeholderColor CONSTANT)
    Q_PROPERTY(QColor controlBorder READ controlBorder CONSTANT)
    Q_PROPERTY(QColor facebookColor READ facebookColor CONSTANT)
    Q_PROPERTY(QColor linkColor READ linkColor CONSTANT)
    Q_PROPERTY(QColor dangerColor READ dangerColor CONSTANT)
    Q_PROPERTY(QColor openColor READ openColor CONSTANT)
    Q_PROPERTY(QColor closedColor READ closedColor CONSTANT)
    Q_PROPERTY(QColor noticeText READ noticeText CONSTANT)
    Q_PROPERTY(QColor noticeBackground READ noticeBackground CONSTANT)
    Q_PROPERTY(QColor noticeBorder READ noticeBorder CONSTANT)
    Q_PROPERTY(QColor focusRing READ focusRing CONSTANT)
    Q_PROPERTY(QColor focusRingEdge READ focusRingEdge CONSTANT)
    Q_PROPERTY(int focusRingWidth READ focusRingWidth CONSTANT)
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
    // The brand's blue (BACKGROUND_COLOR of MenuConstants) darkened just enough that white text on it reads
    // at 4.5:1 (WCAG 2.1 AA), also on the menu's panel at 95 %: the colour of everything that carries text
    // or an icon, and of accent texts on white. The brand's own value stays for decoration only.
    static constexpr unsigned ACCENT = 0x00799D;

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
    // Frames and tints that carry nothing to read.
    QColor brandAccent() const;
    QColor headerGradientStart() const;
    QColor headerGradientEnd() const;
    QColor footerColor() const;
    QColor delimiterColor() const;
    QColor textOnAccent() const { return QColor(0xFFFFFF); }
    QColor textColor() const { return QColor(0x222831); }
    // Readable at 4.5:1 on the rows and on the list's grey alike.
    QColor secondaryTextColor() const { return QColor(0x5F6972); }
    QColor rowColor() const { return QColor(0xFFFFFF); }
    QColor listBackground() const { return QColor(0xE4E8EB); }
    // The hint in an empty input, 4.5:1 on white.
    QColor placeholderColor() const { return QColor(0x767676); }
    // The edge of an input or a switch, 3:1 on white and on the list's grey.
    QColor controlBorder() const { return QColor(0x848484); }
    // Facebook's blue, deepened for white text on it.
    QColor facebookColor() const { return QColor(0x0E71F1); }
    // A link on the forms' grey, 4.5:1 there.
    QColor linkColor() const { return QColor(0x007192); }
    // What cannot be undone (deleting the account) and what the operator holds against a company.
    QColor dangerColor() const { return QColor(0xB00020); }
    // "Open now" and "closed now" on the detail's white.
    QColor openColor() const { return QColor(0x2E8540); }
    QColor closedColor() const { return QColor(0xC0392B); }
    // The note that a change was saved: dark green on pale green.
    QColor noticeText() const { return QColor(0x1E6B33); }
    QColor noticeBackground() const { return QColor(0xE7F4EA); }
    QColor noticeBorder() const { return QColor(0xB9DEC1); }
    // The keyboard's ring: the dark line stands out on light grounds, its white edge on the blue ones.
    QColor focusRing() const { return QColor(0x222831); }
    QColor focusRingEdge() const { return QColor(0xFFFFFF); }
    int focusRingWidth() const;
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
