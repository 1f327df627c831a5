import QtQuick
import Velmora.Native as Native

// The editing screens' content: a white page scrolling vertically under the header, its controls in one
// column with a margin on each side. A screen's view puts its controls inside and the frame after it:
//   EditorPage { screen: root; EditorField { … } }  ScreenFrame { screen: root }
Item {
    id: page

    required property Native.ScreenBase screen
    default property alias content: column.data
    readonly property real s: screen.scale
    readonly property int margin: Math.round(20 * s)
    readonly property int contentWidth: screen.stageWidth - 2 * margin

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.rowColor
    }

    Flickable {
        objectName: "editorScroller"
        y: page.screen.headerHeight
        width: page.screen.stageWidth
        height: page.screen.stageHeight - page.screen.headerHeight
        contentWidth: width
        contentHeight: column.height + 2 * page.margin
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: page.margin
            y: page.margin
            width: page.contentWidth
            spacing: Math.round(10 * page.s)
        }
    }
}
