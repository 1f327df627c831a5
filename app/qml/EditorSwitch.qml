import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// A switch with its caption on the right, as the editing screens use it.
Item {
    id: row

    property real s: 1
    property alias caption: label.text
    property bool checked
    property alias switchName: toggle.objectName
    property alias enabledSwitch: toggle.enabled
    property int fontSize: 20
    signal toggled(bool checked)

    width: parent ? parent.width : 0
    height: Math.round(44 * s)

    Switch {
        id: toggle
        width: Math.round(52 * row.s)
        height: Math.round(28 * row.s)
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        checked: row.checked
        onToggled: row.toggled(checked)
        Accessible.role: Accessible.CheckBox
        Accessible.name: label.text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onPressAction: {
            toggle()
            toggled()
        }

        indicator: Rectangle {
            width: toggle.width
            height: toggle.height
            radius: height / 2
            opacity: toggle.enabled ? 1 : 0.4
            color: toggle.checked ? Native.VelmoraTheme.accent : Native.VelmoraTheme.listBackground
            border.width: toggle.checked ? 0 : Native.VelmoraTheme.hairline
            border.color: Native.VelmoraTheme.controlBorder
            Behavior on color { ColorAnimation { duration: 150 } }
            FocusRing { target: toggle }

            Rectangle {
                x: toggle.checked ? parent.width - width - 2 * row.s : 2 * row.s
                anchors.verticalCenter: parent.verticalCenter
                width: parent.height - 4 * row.s
                height: width
                radius: width / 2
                color: "#FFFFFF"
                border.width: Native.VelmoraTheme.hairline
                border.color: Native.VelmoraTheme.controlBorder
                Behavior on x { NumberAnimation { duration: 150 } }
            }
        }
    }
    EditorLabel {
        id: label
        s: row.s
        x: toggle.width + Math.round(12 * row.s)
        width: row.width - x
        font.pixelSize: Math.round(row.fontSize * row.s * Native.VelmoraTheme.fontScale)
        anchors.verticalCenter: parent.verticalCenter
    }
}
