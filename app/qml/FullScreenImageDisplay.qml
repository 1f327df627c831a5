import QtQuick
import Velmora.Native as Native

// The veil over the whole screen and the picture on it. Two fingers pinch, spread and move the picture,
// one finger moves it; a tap on it closes the display.
Native.FullScreenImageDisplay {
    id: display
    width: displayWidth
    height: displayHeight

    Rectangle {
        anchors.fill: parent
        color: "#000000"
        opacity: display.veilOpacity

        // Nothing under the display takes the touches meant for it.
        MouseArea {
            anchors.fill: parent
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

        TapHandler {
            onTapped: display.tapped()
        }
    }
}
