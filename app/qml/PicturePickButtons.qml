import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The picture editors' two pick buttons side by side: the photo library and the camera, each with its
// icon left of the label.
Row {
    id: row

    required property Native.PictureEditingScreen screen
    readonly property real s: screen.scale
    readonly property int buttonWidth: Math.round((screen.readableWidth - 60 * s) / 2 - 5 * s)

    // The row spans the page's content, its edges in line with the preview and Save below it.
    width: parent ? parent.width : 2 * buttonWidth
    spacing: width - 2 * buttonWidth

    Repeater {
        model: [
            {name: "pictureButton", label: row.screen.texts.gallery, icon: "qrc:/imgs/picturePickerIco.png", camera: false},
            {name: "cameraButton", label: row.screen.texts.camera, icon: "qrc:/imgs/cameraIco.png", camera: true}
        ]
        delegate: Button {
            id: button

            required property var modelData

            objectName: modelData.name
            width: row.buttonWidth
            height: Math.round(60 * row.s)
            enabled: row.screen.pickEnabled
            onClicked: modelData.camera ? row.screen.takePic() : row.screen.pickPic()
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Accessible.onPressAction: button.clicked()
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: Math.round(8 * row.s)
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.round(30 * row.s)
                        height: width
                        sourceSize: Qt.size(width, height)
                        source: button.modelData.icon
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.modelData.label
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Math.round(18 * row.s * Native.VelmoraTheme.fontScale)
                        font.bold: true
                        color: Native.VelmoraTheme.textOnAccent
                    }
                }
            }
            background: Rectangle {
                radius: Math.round(6 * row.s)
                opacity: button.enabled ? 1 : 0.45
                color: button.down ? Native.VelmoraTheme.headerGradientEnd : Native.VelmoraTheme.accent
                FocusRing { target: button }
            }
        }
    }
}
