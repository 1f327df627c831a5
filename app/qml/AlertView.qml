import QtQuick
import Velmora.Native as Native

// The alert slot's pop-ups: the waiting icon and modal alerts, newest on top; touches stop here.
Native.AlertOverlay {
    id: overlay
    visible: popups.length > 0

    // Modal: nothing below reacts while a pop-up is up.
    MouseArea {
        anchors.fill: parent
        enabled: overlay.visible
        onPressed: (mouse) => mouse.accepted = true
    }

    Repeater {
        model: overlay.popups

        Item {
            id: popup
            required property var modelData
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                color: "#000000"
                opacity: popup.modelData.waiting ? 0.25 : 0.45
            }

            Image {
                visible: popup.modelData.waiting
                anchors.centerIn: parent
                width: overlay.width / 3.5
                fillMode: Image.PreserveAspectFit
                // Decoded off the GUI thread: the start's waiting icon is mostly gone before a frame shows it.
                asynchronous: true
                source: "qrc:/imgs/waitingIcoInverse.png"
                RotationAnimator on rotation {
                    running: popup.modelData.waiting
                    from: 0; to: 360; duration: 1200; loops: Animation.Infinite
                }
            }

            Rectangle {
                visible: !popup.modelData.waiting
                anchors.centerIn: parent
                width: overlay.width * 0.8
                height: column.implicitHeight + 2 * padding
                radius: 14 * overlay.width / 480
                color: "#FFFFFF"
                readonly property real padding: 20 * overlay.width / 480

                Column {
                    id: column
                    x: parent.padding
                    y: parent.padding
                    width: parent.width - 2 * parent.padding
                    spacing: parent.padding * 0.6

                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: popup.modelData.title
                        font.family: "SourceSansPro"
                        font.bold: true
                        font.pixelSize: 24 * overlay.width / 480
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: "#111111"
                    }
                    Text {
                        width: parent.width
                        text: popup.modelData.message
                        font.family: "SourceSansPro"
                        font.pixelSize: 20 * overlay.width / 480
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: "#333333"
                    }
                    Row {
                        visible: popup.modelData.buttons.length > 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: parent.spacing
                        Repeater {
                            model: popup.modelData.buttons
                            Loader {
                                required property string modelData
                                required property int index
                                objectName: "alertButton" + index
                                source: "KitButton.qml"
                                onLoaded: {
                                    item.text = modelData
                                    item.font.pixelSize = 20 * overlay.width / 480
                                    item.clicked.connect(() => overlay.press(popup.modelData.handle, index))
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
