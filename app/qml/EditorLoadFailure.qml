import QtQuick
import Velmora.Native as Native

// What an editor shows after its content failed to load: the service-error text and a retry.
Column {
    id: failure

    required property Native.EditingScreen screen
    readonly property real s: screen.scale

    objectName: "loadFailure"
    visible: screen.status === Native.EditingScreen.Failed
    anchors.centerIn: parent
    width: screen.stageWidth * 0.8
    spacing: Math.round(16 * failure.s)

    EditorLabel {
        s: failure.s
        text: failure.screen.failureText
        horizontalAlignment: Text.AlignHCenter
    }
    EditorButton {
        objectName: "retryButton"
        s: failure.s
        text: failure.screen.retryText
        onClicked: failure.screen.retry()
    }
}
