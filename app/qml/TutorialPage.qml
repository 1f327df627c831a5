import QtQuick
import Velmora.Native as Native

// A tutorial page: white, its two texts at the top, the screenshot behind the phone frame at the bottom.
Native.TutorialPage {
    id: page

    required property real s

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
    }

    Native.ResizableImage {
        objectName: "screenshot"
        atlas: "tutorial"
        texture: page.screenTexture
        x: page.screenshotRect.x
        y: page.screenshotRect.y
        width: page.screenshotRect.width
        height: page.screenshotRect.height
    }

    Native.ResizableImage {
        objectName: "phoneFrame"
        texture: "tutorialOverlay"
        x: page.frameRect.x
        y: page.frameRect.y
        width: page.frameRect.width
        height: page.frameRect.height
    }

    Column {
        id: texts
        y: 56 * page.s
        width: page.width
        spacing: 6 * page.s
        onHeightChanged: page.textHeight = y + height + 24 * page.s
        Component.onCompleted: page.textHeight = y + height + 24 * page.s

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.topText
            color: Native.VelmoraTheme.textColor
            font.family: "Helvetica"
            font.pixelSize: Math.round(34 * page.s * Native.VelmoraTheme.fontScale)
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: page.bottomText
            color: Native.VelmoraTheme.secondaryTextColor
            font.family: "Helvetica"
            font.pixelSize: Math.round(24 * page.s * Native.VelmoraTheme.fontScale)
        }
    }
}
