import QtQuick
import Velmora.Native as Native

// The alert slot's pop-ups: the waiting icon and modal alerts, newest on top; touches stop here.
Native.AlertOverlay {
    id: overlay
    visible: popups.length > 0
    // An alert with buttons takes Tab from the screen under it.
    readonly property bool keyboardModal: popups.some((popup) => popup.buttons.length > 0)

    // False over the launch picture of the waiting screen, which the waiting icon leaves bright.
    property bool veilsWaiting: true
    // Screen units, as the screens' own texts and buttons have them, so an alert is sized to its text.
    readonly property real unit: Native.VelmoraTheme.scale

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
                opacity: !popup.modelData.waiting ? 0.45 : overlay.veilsWaiting ? 0.25 : 0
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

            // On whole pixels, corners included: the stage is drawn scaled, and a rounded box at a fraction
            // of a pixel shows seams where its corners meet its edges.
            Rectangle {
                id: box
                visible: !popup.modelData.waiting
                readonly property real padding: Math.round(20 * overlay.unit)
                x: Math.round((overlay.width - width) / 2)
                y: Math.round((overlay.height - height) / 2)
                // A phone's width at most: on a tablet the lines stay as long as on a phone.
                width: Math.round(Math.min(overlay.width * 0.8, 420 * overlay.unit))
                height: Math.round(column.implicitHeight + 2 * padding)
                radius: Math.round(14 * overlay.unit)
                color: Native.VelmoraTheme.rowColor

                Column {
                    id: column
                    x: box.padding
                    y: box.padding
                    width: box.width - 2 * box.padding
                    spacing: Math.round(box.padding * 0.6)

                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: popup.modelData.title
                        font.family: Native.VelmoraTheme.mainFont
                        font.bold: true
                        font.pixelSize: Math.round(24 * overlay.unit * Native.VelmoraTheme.fontScale)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: Native.VelmoraTheme.textColor
                    }
                    Text {
                        width: parent.width
                        visible: text.length > 0
                        text: popup.modelData.message
                        font.family: Native.VelmoraTheme.mainFont
                        font.pixelSize: Math.round(20 * overlay.unit * Native.VelmoraTheme.fontScale)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        color: Native.VelmoraTheme.secondaryTextColor
                    }
                    // The app's own buttons side by side across the box: the first, the answer the alert
                    // asks for, in the accent; the others outlined.
                    Row {
                        id: buttons
                        visible: popup.modelData.buttons.length > 0
                        width: parent.width
                        topPadding: column.spacing
                        spacing: Math.round(10 * overlay.unit)
                        readonly property int count: popup.modelData.buttons.length
                        readonly property int buttonWidth:
                            count > 0 ? Math.floor((width - (count - 1) * spacing) / count) : 0

                        Repeater {
                            model: popup.modelData.buttons
                            Loader {
                                required property string modelData
                                required property int index
                                objectName: "alertButton" + index
                                width: buttons.buttonWidth
                                // The kit's controls are loaded by address, where an alert first needs them.
                                source: "EditorButton.qml"
                                onLoaded: {
                                    item.form = true
                                    item.s = Qt.binding(() => Math.round(6 * overlay.unit) / 6)
                                    item.text = modelData
                                    if (index > 0) {
                                        item.color = Native.VelmoraTheme.rowColor
                                        item.textColor = Native.VelmoraTheme.accent
                                        item.borderWidth = 2 * Native.VelmoraTheme.hairline
                                        item.borderColor = Native.VelmoraTheme.accent
                                    }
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
