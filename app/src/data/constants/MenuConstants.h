/*
 * Fixed state names and colours, with no behaviour of their own.
 */
#pragma once

#include <QString>

// Constants shared by the left menu and the footer.
class MenuConstants {
public:
    MenuConstants() = delete;

    // Inline gives the program one QString per constant, however many files include this header.
    static inline const QString STATE_OPEN = QStringLiteral("open");
    static inline const QString STATE_CLOSED = QStringLiteral("closed");
    static constexpr unsigned BACKGROUND_COLOR = 0x00A8D9;
    static constexpr unsigned HIDER_COLOR = 0x111111;
    static inline const QString FOOTER_LEFT_STATE = QStringLiteral("fooLeft");
    static inline const QString FOOTER_RIGHT_STATE = QStringLiteral("fooRight");
    // Equal to HIDER_COLOR but separate from it: changing one leaves the other as it is.
    static constexpr unsigned FOOTER_COLOR = 0x111111;
    static constexpr unsigned FOOTER_DELIMITER_COLOR = 0xFFFFFF;
};
