import QtQuick
import Velmora.Native as Native

// The current password, the new one twice, and the change button.
Native.ChangePassScreen {
    id: root

    EditorPage {
        screen: root
        form: true

        EditorLabel { s: root.scale; form: true; text: root.texts.CURRENT_PASSWORD + ":" }
        EditorField {
            name: root.texts.CURRENT_PASSWORD
            form: true
            inputName: "currentPasswordInput"
            s: root.scale
            masked: true
            value: root.currentPassword
            placeholder: root.texts.CURRENT_PASSWORD
            onEdited: (text) => root.currentPassword = text
        }
        EditorLabel { s: root.scale; form: true; text: root.texts.NEW_PASSWORD + ":" }
        EditorField {
            name: root.texts.NEW_PASSWORD
            form: true
            inputName: "newPasswordInput"
            s: root.scale
            masked: true
            value: root.newPassword
            placeholder: root.texts.NEW_PASSWORD
            onEdited: (text) => root.newPassword = text
        }
        EditorLabel { s: root.scale; form: true; text: root.texts.NEW_PASSWORD_REPEAT + ":" }
        EditorField {
            name: root.texts.NEW_PASSWORD_REPEAT
            form: true
            inputName: "newPasswordRepeatInput"
            s: root.scale
            masked: true
            value: root.newPasswordRepeat
            placeholder: root.texts.NEW_PASSWORD
            onEdited: (text) => root.newPasswordRepeat = text
        }
        Item { width: 1; height: 8 * root.scale }
        EditorButton {
            form: true
            objectName: "changeButton"
            s: root.scale
            text: root.texts.CHANGE_PASSWORD
            onClicked: root.changePressed()
        }
    }

    ScreenFrame {
        screen: root
    }
}
