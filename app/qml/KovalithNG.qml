import QtQuick
import QtQuick.Templates as T
import QtQuick.Window
import Velmora
import Velmora.Native as Native

// The native stage: the phone's stage in a desktop window: drawn at the device's resolution, scaled to fit the monitor.
Window {
    id: window
    visible: true
    title: "Velmora"
    color: "black"
    width: Math.round(stageWidth * windowScale)
    height: Math.round(stageHeight * windowScale)

    Item {
        id: stage
        objectName: "stage"
        width: stageWidth
        height: stageHeight
        transform: Scale { xScale: window.width / stageWidth; yScale: window.height / stageHeight }
        clip: true

        // Scaled to the stage's width and standing on its bottom edge, until Main shows its first screen.
        // Main is made in the same frame here, so the picture is not even read then.
        Image {
            id: launch
            anchors.bottom: parent.bottom
            width: parent.width
            fillMode: Image.PreserveAspectFit
            smooth: true
            source: main.currentScreen.length > 0 ? "" : launchPicture

            // Under the wordmark, where the picture leaves its place (584 of its 800 rows), in the
            // interface language.
            Text {
                visible: launch.status === Image.Ready
                width: parent.width
                y: launch.paintedHeight * 584 / 800 - height * 0.78
                horizontalAlignment: Text.AlignHCenter
                text: launchTagline
                color: "#D9FFFFFF"
                font.family: "DejaVu Sans"
                font.pixelSize: Math.round(launch.paintedHeight * 22 / 800)
            }
        }

        Native.Main {
            id: main
            objectName: "main"
            anchors.fill: parent

            // The template alone: the navigator draws nothing of its own, so no control style is loaded.
            T.StackView {
                id: navigator
                anchors.fill: parent
                // The shown screen takes the keys, so the device back key (Escape on the desktop) reaches it.
                focus: true

                pushEnter: Transition { XAnimator { from: navigator.width; to: 0; duration: 300; easing.type: Easing.OutCubic } }
                pushExit: Transition { XAnimator { from: 0; to: -navigator.width; duration: 300; easing.type: Easing.OutCubic } }
                popEnter: Transition { XAnimator { from: -navigator.width; to: 0; duration: 300; easing.type: Easing.OutCubic } }
                popExit: Transition { XAnimator { from: 0; to: navigator.width; duration: 300; easing.type: Easing.OutCubic } }
            }

            onNavigate: (view, back, animated) => {
                navigator.replace(view, {}, !animated ? T.StackView.Immediate
                                                      : back ? T.StackView.PopTransition : T.StackView.PushTransition)
                main.screenCreated(navigator.currentItem)
            }
        }

        AlertView {
            anchors.fill: parent
        }
    }
}
