import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The editing screens' action button: 60 × scale high, the accent with white text, dimmed while disabled.
Button {
    id: button

    property real s: 1

    width: parent ? parent.width : implicitWidth
    height: Math.round(60 * s)
    font.family: Native.VelmoraTheme.secondaryFont
    font.pixelSize: Math.round(20 * s)
    font.bold: true
    contentItem: Text {
        text: button.text
        font: button.font
        color: Native.VelmoraTheme.textOnAccent
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: Math.round(6 * button.s)
        opacity: button.enabled ? 1 : 0.45
        color: button.down ? Native.VelmoraTheme.headerGradientEnd : Native.VelmoraTheme.accent
    }
}
