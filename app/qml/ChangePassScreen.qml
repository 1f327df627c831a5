import QtQuick
import Velmora.Native as Native

// The current password, the new one twice, and the change button.
Native.ChangePassScreen {
    id: root

    FormPage {
        screen: root

        FormLabel { s: root.scale; text: root.texts.CURRENT_PASSWORD + ":" }
        FormInput {
            objectName: "currentPasswordInput"
            s: root.scale
            masked: true
            value: root.currentPassword
            placeholderText: root.texts.CURRENT_PASSWORD
            onEdited: (text) => root.currentPassword = text
        }
        FormLabel { s: root.scale; text: root.texts.NEW_PASSWORD + ":" }
        FormInput {
            objectName: "newPasswordInput"
            s: root.scale
            masked: true
            value: root.newPassword
            placeholderText: root.texts.NEW_PASSWORD
            onEdited: (text) => root.newPassword = text
        }
        FormLabel { s: root.scale; text: root.texts.NEW_PASSWORD_REPEAT + ":" }
        FormInput {
            objectName: "newPasswordRepeatInput"
            s: root.scale
            masked: true
            value: root.newPasswordRepeat
            placeholderText: root.texts.NEW_PASSWORD
            onEdited: (text) => root.newPasswordRepeat = text
        }
        Item { width: 1; height: 8 * root.scale }
        FormButton {
            objectName: "changeButton"
            s: root.scale
            text: root.texts.CHANGE_PASSWORD
            onClicked: root.changePressed()
        }
    }
}
