import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// A filter's switch of the search overlay: an accent pill when on, a light one with a ring when off.
Switch {
    id: toggle

    property real s: 1

    width: Math.round(48 * s)
    height: Math.round(26 * s)
    padding: 0

    indicator: Rectangle {
        width: toggle.width
        height: toggle.height
        radius: height / 2
        color: toggle.checked ? Native.VelmoraTheme.accent : Native.VelmoraTheme.listBackground
        border.width: toggle.checked ? 0 : Native.VelmoraTheme.hairline
        border.color: Native.VelmoraTheme.controlBorder
        Behavior on color { ColorAnimation { duration: 150 } }
        FocusRing { target: toggle }

        Rectangle {
            readonly property real inset: Math.round(3 * toggle.s)
            x: toggle.checked ? parent.width - width - inset : inset
            y: inset
            width: parent.height - 2 * inset
            height: width
            radius: width / 2
            color: Native.VelmoraTheme.rowColor
            border.width: toggle.checked ? 0 : Native.VelmoraTheme.hairline
            border.color: Qt.darker(Native.VelmoraTheme.listBackground, 1.25)
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
        }
    }
    contentItem: Item {}
}
