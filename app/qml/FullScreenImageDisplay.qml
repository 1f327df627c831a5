import QtQuick
import Velmora.Native as Native

// The veil over the whole screen and the picture on it, letterboxed. Two fingers pinch, spread and move
// the picture, one finger moves it; a tap on it closes the display, a double tap zooms in and out; the
// cross in the corner closes it too.
Native.FullScreenImageDisplay {
    id: display
    width: displayWidth
    height: displayHeight
    // Tab stays on the picture's close button while it shows.
    readonly property bool keyboardModal: true

    // Below the status bar where the system draws one over the app.
    property real closeButtonY: 0

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: display.veilOpacity

        // Nothing under the display takes the touches meant for it.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }
    }

    Item {
        anchors.fill: parent

        PinchHandler {
            id: pinch
            target: null
            minimumPointCount: 2
            maximumPointCount: 2
            onActiveChanged: active ? display.gestureStarted() : display.gestureEnded()
            onUpdated: display.gestureUpdated(activeScale, Qt.point(translation.x, translation.y))
        }

        DragHandler {
            target: null
            maximumPointCount: 1
            onActiveChanged: active ? display.gestureStarted() : display.gestureEnded()
            onTranslationChanged: display.gestureUpdated(1, Qt.point(translation.x, translation.y))
        }
    }

    Image {
        objectName: "fullScreenPicture"
        x: display.pictureX
        y: display.pictureY
        width: display.displayWidth
        height: display.displayHeight
        fillMode: Image.PreserveAspectFit
        source: display.offerUrl
        Accessible.role: Accessible.Graphic
        Accessible.name: Native.AccessibleNames.offerPicture
        smooth: true
        mipmap: true
        asynchronous: true
        transform: Scale {
            xScale: display.pictureScale
            yScale: display.pictureScale
            // What the fingers do follows them at once; the way back is eased.
            Behavior on xScale { enabled: !display.transforming; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            Behavior on yScale { enabled: !display.transforming; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        }
        Behavior on x { enabled: !display.transforming && display.visible; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        Behavior on y { enabled: !display.transforming && display.visible; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        onStatusChanged: {
            if (status === Image.Error)
                display.pictureFailed(source)
        }

        // A single tap waits out the double-tap interval, so a double tap does not close the picture first.
        TapHandler {
            onTapped: (eventPoint, button) => {
                if (tapCount >= 2) {
                    singleTap.stop()
                    display.doubleTapped(eventPoint.scenePosition)
                } else {
                    singleTap.restart()
                }
            }
        }
    }

    Timer {
        id: singleTap
        interval: Qt.styleHints.mouseDoubleClickInterval
        onTriggered: display.tapped()
    }

    // A white cross on a dark disc, clear of the picture's edge.
    Rectangle {
        id: closeButton
        objectName: "fullScreenClose"
        readonly property real size: Math.round(Math.min(display.width, display.height) / 9)
        width: size
        height: size
        radius: size / 2
        x: display.width - size - size / 3
        y: display.closeButtonY + size / 3
        color: closeArea.pressed ? "#99FFFFFF" : "#66000000"
        border.color: "#CCFFFFFF"
        border.width: Math.max(1, Math.round(size / 24))
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: Native.AccessibleNames.close
        Accessible.onPressAction: display.close()
        FocusRing {}

        Repeater {
            model: [45, -45]
            Rectangle {
                required property int modelData
                anchors.centerIn: parent
                width: closeButton.size * 0.5
                height: Math.max(2, Math.round(closeButton.size / 14))
                radius: height / 2
                rotation: modelData
                color: "#FFFFFF"
            }
        }
        MouseArea {
            id: closeArea
            anchors.fill: parent
            anchors.margins: -closeButton.size / 4
            onClicked: display.close()
        }
    }
}
