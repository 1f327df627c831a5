import QtQuick
import Velmora.Native as Native

// The left menu over its owner screen: the panel with the logo, the back arrow, the entries and the version
// line, and beside it the strip that dims the rest of the screen. Place it on the screen and toggle it:
//   LeftMenu { owner: screen; rightGap: 50 * screen.scale }
Native.LeftMenu {
    id: menu
    width: stageWidth
    height: stageHeight
    // While any of it is on the stage Tab stays in the menu.
    readonly property bool keyboardModal: x > -stageWidth

    // While any of the menu is on the stage (open, or sliding in or out) no touch reaches the screen under
    // it: this catcher stays put over the whole stage as the menu moves.
    MouseArea {
        objectName: "touchCatcher"
        x: -menu.x
        width: menu.stageWidth
        height: menu.height
        enabled: menu.x > -menu.stageWidth
        Accessible.ignored: true
    }

    Item {
        id: panel
        objectName: "panel"
        width: menu.panelWidth
        height: menu.height
        // While closed the panel is drawn from one cached image.
        layer.enabled: menu.flattened

        Rectangle {
            anchors.fill: parent
            color: menu.backgroundColor
            opacity: 0.95
        }

        // Touches on the panel stay in the menu rather than reaching the screen under it.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Item {
            id: header
            y: menu.headerOffset
            width: parent.width
            height: menu.headerHeight - menu.headerOffset

            IconButton {
                objectName: "backArrow"
                name: Native.AccessibleNames.closeMenu
                texture: "backArrow_white"
                x: 14 * menu.unit
                width: 30 * menu.unit
                anchors.verticalCenter: parent.verticalCenter
                onTriggered: menu.close()
            }
            Native.ResizableImage {
                texture: "logotyp_yellow"
                x: 60 * menu.unit
                width: Math.min(Math.floor(menu.stageWidth * 0.38), Math.floor(210 * menu.unit))
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Flickable {
            objectName: "entries"
            y: menu.headerHeight
            width: parent.width
            height: parent.height - y
            contentWidth: width
            contentHeight: column.height
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: parent.width

                Repeater {
                    model: menu.entries

                    MenuItem {
                        required property var modelData
                        required property int index
                        objectName: "entry" + index
                        width: modelData.width
                        textureName: modelData.textureName
                        title: modelData.title
                        message: modelData.message
                        header: modelData.header
                        unit: menu.unit
                        panelColor: menu.backgroundColor
                        onTapped: menu.entryTapped(index)
                    }
                }

                Text {
                    objectName: "version"
                    width: parent.width
                    topPadding: 24 * menu.unit
                    bottomPadding: 24 * menu.unit
                    horizontalAlignment: Text.AlignHCenter
                    text: menu.versionText
                    color: "#FFFFFF"
                    font.family: "SourceSansPro"
                    font.pixelSize: Math.round(14 * menu.unit * Native.VelmoraTheme.fontScale)
                }
            }
        }
    }

    Rectangle {
        objectName: "hider"
        x: menu.panelWidth
        width: menu.rightGap
        height: menu.height
        color: menu.hiderColor
        opacity: 0.5
        visible: menu.hiderVisible

        // The back arrow is the keyboard's way out; a screen reader finds this one too.
        Accessible.role: Accessible.Button
        Accessible.name: Native.AccessibleNames.closeMenu
        Accessible.onPressAction: menu.close()

        MouseArea {
            anchors.fill: parent
            onClicked: menu.close()
        }
    }
}
