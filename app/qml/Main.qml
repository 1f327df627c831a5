import QtQuick
import QtQuick.Window

// The phone's stage in a desktop window: drawn at the device's resolution, scaled to fit the monitor.
Window {
    id: window
    visible: true
    title: "Velmora"
    color: "black"
    width: Math.round(stageWidth * windowScale)
    height: Math.round(stageHeight * windowScale)

    Item {
        id: stage
        width: stageWidth
        height: stageHeight
        transform: Scale { xScale: window.width / stageWidth; yScale: window.height / stageHeight }
        clip: true

        WaitingScreen {
            anchors.fill: parent
        }
    }
}
