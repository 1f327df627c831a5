import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The company's tiles, rows of one or two centred in the page; while the record loads only the header and
// the waiting icon, after a failed load a message with a retry.
Native.EditItemHubScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root
        visible: root.status === Native.EditingScreen.Shown

        EditorLabel {
            objectName: "operatorNotice"
            s: root.s
            visible: root.operatorNotice !== ""
            text: root.operatorNotice
            color: Native.VelmoraTheme.dangerColor
            horizontalAlignment: Text.AlignHCenter
        }

        // What the owner just saved: a green line with a tick, the same after every editor.
        Rectangle {
            objectName: "savedNote"
            visible: root.savedNote !== ""
            width: parent.width
            height: visible ? savedText.implicitHeight + Math.round(20 * root.s) : 0
            radius: Math.round(6 * root.s)
            color: Native.VelmoraTheme.noticeBackground
            border.color: Native.VelmoraTheme.noticeBorder
            border.width: Native.VelmoraTheme.hairline

            Text {
                id: savedText
                anchors.verticalCenter: parent.verticalCenter
                x: Math.round(14 * root.s)
                width: parent.width - 2 * x
                text: "\u2713  " + root.savedNote
                wrapMode: Text.Wrap
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.textSize
                font.bold: true
                color: Native.VelmoraTheme.noticeText
            }
        }

        Item { width: 1; height: Math.round(4 * root.s) }

        Repeater {
            model: root.tiles
            delegate: Item {
                id: tileRow
                required property var modelData
                width: parent.width
                height: row.height

                Row {
                    id: row
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: root.tileSpacing

                    Repeater {
                        model: modelData
                        delegate: Item {
                            required property var modelData
                            width: root.tileWidth
                            height: tile.height + tile.gap + (tile.caption ? tile.caption.height : 0) + Math.round(18 * root.s)

                            Native.TextureLabelButton {
                                id: tile
                                objectName: "tile_" + modelData.action
                                texture: modelData.icon
                                label: modelData.label
                                width: root.tileWidth
                                gap: Math.round(6 * root.s)
                                // A row's only tile has the column to itself.
                                captionWidth: tileRow.modelData.length > 1 ? root.captionWidth : root.hubWidth
                                onTriggered: root.tap(modelData.action)
                                activeFocusOnTab: true
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.label
                                Accessible.onPressAction: tile.triggered()

                                FocusRing {}
                            }
                        }
                    }
                }
            }
        }
    }

    EditorLoadFailure {
        screen: root
    }

    ScreenFrame {
        screen: root
    }
}
