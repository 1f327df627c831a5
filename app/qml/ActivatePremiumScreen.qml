import QtQuick
import Velmora.Native as Native

// The terms of premium and the request button, disabled once the owner has confirmed.
Native.ActivatePremiumScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        Item {
            width: parent.width
            height: Math.round(90 * root.s)
            Native.ResizableImage {
                texture: "premium"
                x: Math.round((parent.width - width) / 2)
                width: parent.height
                height: parent.height
            }
        }
        EditorLabel {
            s: root.s
            text: root.texts.disclaimer
        }
        EditorButton {
            objectName: "sendButton"
            s: root.s
            enabled: !root.requested
            text: root.texts.activate
            onClicked: root.paymentAlert()
        }
    }

    ScreenFrame {
        screen: root
    }
}
