import QtQuick
import Velmora.Native as Native

// The terms of premium and the request button, disabled once the owner has confirmed.
Native.ActivatePremiumScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        Native.ResizableImage {
            texture: "premium"
            width: Math.round(90 * root.s)
            anchors.horizontalCenter: parent.horizontalCenter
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
