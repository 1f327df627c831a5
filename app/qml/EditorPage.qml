import QtQuick
import Velmora.Native as Native

// The content of the editing and form screens: a page scrolling vertically under the header, its controls
// in one column. A screen's view puts its controls inside and the frame after it:
//   EditorPage { screen: root; EditorField { … } }  ScreenFrame { screen: root }
// The account and settings forms (`form`) have a grey page and a column of the screen's formWidth, centred.
Item {
    id: page

    required property Native.ScreenBase screen
    property bool form: false
    default property alias content: column.data
    readonly property real s: screen.scale
    readonly property int margin: Math.round(20 * s)
    // On a wide stage the screen's readable column, centred.
    readonly property int contentWidth: form ? screen.formWidth : screen.readableWidth - 2 * margin

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: page.form ? Native.VelmoraTheme.listBackground : Native.VelmoraTheme.rowColor
    }

    Flickable {
        objectName: "editorScroller"
        y: page.screen.headerHeight
        width: page.screen.stageWidth
        height: page.screen.stageHeight - page.screen.headerHeight
        contentWidth: width
        // The last control scrolls clear of the home indicator.
        contentHeight: column.height + 2 * column.y + page.screen.bottomInset
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: (page.screen.stageWidth - page.contentWidth) / 2
            y: page.form ? 30 * page.s : page.margin
            width: page.contentWidth
            spacing: page.form ? 12 * page.s : Math.round(10 * page.s)
        }
    }
}
