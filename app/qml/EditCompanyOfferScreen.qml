import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The offer text in a tinted box, the pick buttons, the followers switch, the chosen picture whole, and Save.
Native.EditCompanyOfferScreen {
    id: root

    readonly property real s: root.scale

    previewWidth: page.contentWidth

    EditorPage {
        id: page
        screen: root

        EditorLabel {
            s: root.s
            text: root.texts.label
        }
        Rectangle {
            width: page.contentWidth
            height: Math.round(100 * root.s)
            color: Native.VelmoraTheme.listBackground
            radius: Math.round(4 * root.s)
            FocusRing { focused: offerInput.activeFocus }

            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: offerInput
                    objectName: "offerInput"
                    text: root.nabidka
                    padding: Math.round(10 * root.s)
                    wrapMode: TextEdit.Wrap
                    font.family: "Helvetica"
                    font.pixelSize: Math.round(20 * root.s * Native.VelmoraTheme.fontScale)
                    color: "#000000"
                    background: null
                    Accessible.role: Accessible.EditableText
                    Accessible.name: root.texts.label
                    Accessible.multiLine: true
                    onTextChanged: {
                        if (length > 1000)
                            remove(1000, length)
                        else
                            root.nabidka = text
                    }
                }
            }
        }
        PicturePickButtons {
            screen: root
        }
        EditorSwitch {
            s: root.s
            switchName: "pushToggle"
            caption: root.texts.notify
            checked: root.pushToggle
            enabledSwitch: root.pushAllowed
            onToggled: (checked) => root.pushToggle = checked
        }
        Native.PictureView {
            objectName: "offerPicture"
            visible: root.hasPicture
            width: root.previewWidth
            height: root.hasPicture ? root.previewHeight : 0
            image: root.picture
        }
        EditorButton {
            objectName: "saveButton"
            s: root.s
            enabled: root.saveEnabled
            text: root.texts.save
            onClicked: root.saveInfo()
        }
    }

    ScreenFrame {
        screen: root
    }
}
