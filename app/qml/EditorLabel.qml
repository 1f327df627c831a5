import QtQuick
import Velmora.Native as Native

// A label or wrapped note of the editing screens: "Helvetica", 20 × scale, black; over an input of the
// account and settings forms (`form`), in the theme's text colour and main font, semi-bold.
Text {
    property real s: 1
    property bool form: false

    width: parent ? parent.width : implicitWidth
    topPadding: form ? 6 * s : 0
    color: form ? Native.VelmoraTheme.textColor : "#000000"
    font.family: form ? Native.VelmoraTheme.mainFont : "Helvetica"
    font.pixelSize: Math.round(20 * s * Native.VelmoraTheme.fontScale)
    font.weight: form ? Font.DemiBold : Font.Normal
    wrapMode: Text.WordWrap
}
