import QtQuick
import Velmora.Native as Native

// The owner's section: the tabbed header, four buttons and the version line, all in fixed Czech.
Native.UserScreen {
    id: root

    readonly property real s: root.scale

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    Flickable {
        objectName: "userColumn"
        y: header.height
        width: root.stageWidth
        height: root.stageHeight - header.height
        contentWidth: width
        contentHeight: column.height + 60 * root.s
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 30 * root.s
            y: 30 * root.s
            width: root.stageWidth - 60 * root.s
            spacing: 12 * root.s

            Repeater {
                model: root.buttonLabels

                EditorButton {
                    form: true
                    required property string modelData
                    required property int index
                    objectName: "userButton" + index
                    s: root.s
                    text: modelData
                    onClicked: root.buttonPressed(index)
                }
            }

            Text {
                objectName: "versionLine"
                width: parent.width
                topPadding: 18 * root.s
                horizontalAlignment: Text.AlignHCenter
                text: root.versionLine
                color: Native.VelmoraTheme.secondaryTextColor
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.smallTextSize
            }
        }
    }

    TabbedHeader {
        id: header
        screen: root
        title: root.title
    }
}
