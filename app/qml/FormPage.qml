import QtQuick
import Velmora.Native as Native

// The column of a form screen under its header: labelled inputs and buttons, centred, scrolling when the
// keyboard or a small screen leaves too little room. The frame (header with title and back arrow) on top.
Item {
    id: page

    required property Native.FormScreen screen
    default property alias content: column.data
    readonly property real s: screen.scale

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    Flickable {
        objectName: "formColumn"
        y: page.screen.headerHeight
        width: page.screen.stageWidth
        height: page.screen.stageHeight - page.screen.headerHeight
        contentWidth: width
        contentHeight: column.height + 60 * page.s
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: (page.screen.stageWidth - page.screen.formWidth) / 2
            y: 30 * page.s
            width: page.screen.formWidth
            spacing: 12 * page.s
        }
    }

    ScreenFrame {
        screen: page.screen
    }
}
