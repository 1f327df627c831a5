import QtQuick
import Velmora.Native as Native

// A hint over the whole screen: the touch catcher, the hand at the target and the framed text below it.
Native.HelpOverlay {
    id: help

    // Tab stays on the hint while it shows.
    readonly property bool keyboardModal: true

    // Catches every touch; one that ends dismisses the hint without reaching the screen below.
    MouseArea {
        objectName: "helpTouchCatcher"
        anchors.fill: parent
        onReleased: help.touchEnded()
        // Read as the hint that it closes.
        Accessible.role: Accessible.Button
        Accessible.name: help.info.replace(/<[^>]*>/g, " ")
        Accessible.description: Native.AccessibleNames.close
        Accessible.onPressAction: help.touchEnded()
    }

    Image {
        id: hand
        objectName: "helpHand"
        visible: help.showArrow
        source: "qrc:/imgs/hand.png"
        smooth: true
        mirror: help.swap
        x: help.handRect.x
        y: help.handRect.y
        width: help.handRect.width
        height: help.handRect.height
        onStatusChanged: if (status === Image.Ready) help.handPicture = Qt.size(sourceSize.width, sourceSize.height)
    }

    Rectangle {
        objectName: "helpBox"
        x: help.boxRect.x
        y: help.boxRect.y
        width: help.boxRect.width
        height: help.boxRect.height
        color: Qt.rgba(1, 1, 1, 0.9)
        radius: 8 * help.unit
        border.width: Math.max(2, 3 * help.unit)
        border.color: Native.VelmoraTheme.brandAccent

        Text {
            id: info
            x: help.margin
            y: x
            width: parent.width - 2 * x
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.RichText
            text: help.info
            color: Native.VelmoraTheme.textColor
            font.family: "Helvetica"
            font.pixelSize: Math.round(20 * help.unit * Native.VelmoraTheme.fontScale)
            onContentHeightChanged: help.textHeight = info.contentHeight
        }
    }
}
