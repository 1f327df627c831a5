import QtQuick
import Velmora.Native as Native

// The note, the message input (140 characters) and the send button.
Native.SendPushScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        EditorLabel {
            s: root.s
            text: root.texts.disclaimer
        }
        EditorField {
            s: root.s
            inputName: "messageInput"
            label: root.texts.label
            value: root.input
            placeholder: root.texts.prompt
            maximumLength: 140
            onEdited: (text) => root.input = text
        }
        EditorButton {
            objectName: "sendButton"
            s: root.s
            text: root.texts.send
            onClicked: root.sendNotification()
        }
    }

    ScreenFrame {
        screen: root
    }
}
