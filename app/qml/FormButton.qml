import QtQuick
import Velmora.Native as Native

// A full-width button of a form, 60 × s high, in the accent colour unless told otherwise.
Rectangle {
    id: button

    required property real s
    property alias text: caption.text
    property color textColor: Native.VelmoraTheme.textOnAccent
    signal clicked()

    width: parent ? parent.width : 0
    height: Math.round(60 * s)
    radius: 6 * s
    color: Native.VelmoraTheme.accent
    opacity: tap.pressed ? 0.75 : 1

    Text {
        id: caption
        anchors.fill: parent
        anchors.leftMargin: 12 * button.s
        anchors.rightMargin: 12 * button.s
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: button.textColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Math.round(22 * button.s)
        font.weight: Font.DemiBold
    }

    // An exclusive grab: the tap is the button's alone, not also that of what lies below.
    TapHandler {
        id: tap
        gesturePolicy: TapHandler.WithinBounds
        onTapped: button.clicked()
    }
}
