import QtQuick
import Velmora.Native as Native

// A caption over a form input.
Text {
    required property real s

    width: parent ? parent.width : 0
    topPadding: 6 * s
    color: Native.VelmoraTheme.textColor
    font.family: Native.VelmoraTheme.mainFont
    font.pixelSize: Math.round(20 * s)
    font.weight: Font.DemiBold
    wrapMode: Text.WordWrap
}
