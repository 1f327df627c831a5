import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The action button of the editing screens: 60 × scale high, the accent with white text, dimmed while
// disabled, deeper while pressed. A button of the account and settings forms and their overlays (`form`)
// is in the theme's main font, fades while pressed, takes a colour and a border of its own, and leaves
// the keyboard's focus where it is.
Button {
    id: button

    property real s: 1
    property bool form: false
    property color color: Native.VelmoraTheme.accent
    property color textColor: Native.VelmoraTheme.textOnAccent
    property real borderWidth: 0
    property color borderColor: "transparent"

    width: parent ? parent.width : implicitWidth
    // A caption too long for one line (a small phone, larger text) takes two, and the button grows.
    height: Math.max(Math.round(60 * s), Math.ceil(contentItem.implicitHeight + 2 * Math.round(8 * s)))
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: button.clicked()
    opacity: form && down ? 0.75 : 1
    // Tab reaches it on every form; a tap on a form's button still leaves the typing where it was.
    focusPolicy: form ? Qt.TabFocus : Qt.StrongFocus
    leftPadding: form ? 12 * s : padding
    rightPadding: form ? 12 * s : padding
    topPadding: form ? 0 : padding
    bottomPadding: form ? 0 : padding
    font.family: form ? Native.VelmoraTheme.mainFont : Native.VelmoraTheme.secondaryFont
    font.pixelSize: Math.round((form ? 22 : 20) * s * Native.VelmoraTheme.fontScale)
    font.weight: form ? Font.DemiBold : Font.Bold
    contentItem: Text {
        text: button.text
        font: button.font
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: button.form ? 6 * button.s : Math.round(6 * button.s)
        opacity: button.enabled ? 1 : 0.45
        color: !button.form && button.down ? Native.VelmoraTheme.headerGradientEnd : button.color
        border.width: button.borderWidth
        border.color: button.borderColor
        FocusRing { target: button }
    }
}
