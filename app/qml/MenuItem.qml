import QtQuick
import Velmora.Native as Native

// One entry of the left menu: the icon at the left end, the title beside it and the message word-wrapped
// under the title. Header entries lie on a darker shade of the panel; the others are parted by a thin line.
Item {
    id: entry

    property string textureName
    property string title
    property string message
    property bool header
    // s, the display scale.
    property real unit: 1
    // The panel's colour, darkened under header entries.
    property color panelColor

    signal tapped()

    readonly property real padding: 12 * unit
    readonly property real iconPlace: 56 * unit

    implicitHeight: Math.max(56 * unit, texts.implicitHeight + 2 * padding)
    // Header entries only title what follows them.
    activeFocusOnTab: !header
    Accessible.role: header ? Accessible.Heading : Accessible.Button
    Accessible.name: message.length > 0 ? title + ", " + message : title
    Accessible.onPressAction: entry.tapped()

    Rectangle {
        anchors.fill: parent
        visible: entry.header
        color: Qt.darker(entry.panelColor, 1.22)
    }

    Rectangle {
        visible: !entry.header
        x: entry.iconPlace
        width: parent.width - x
        height: Native.VelmoraTheme.hairline
        anchors.bottom: parent.bottom
        color: "#FFFFFF"
        opacity: 0.22
    }

    Image {
        visible: entry.textureName.length > 0
        source: visible ? "image://assets/" + entry.textureName : ""
        x: 16 * entry.unit
        y: entry.padding + (titleText.height - height) / 2
        width: 26 * entry.unit
        height: width
        sourceSize.width: width
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Column {
        id: texts
        x: entry.iconPlace
        y: entry.padding
        width: parent.width - x - 16 * entry.unit
        spacing: 4 * entry.unit

        Text {
            id: titleText
            width: parent.width
            text: entry.title
            color: "#FFFFFF"
            font.family: "SourceSansPro"
            font.pixelSize: Math.round(20 * entry.unit * Native.VelmoraTheme.fontScale)
            font.bold: entry.header
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            visible: entry.message.length > 0
            text: entry.message
            color: "#FFFFFF"
            opacity: 0.88
            font.family: "SourceSansPro"
            font.pixelSize: Math.round(15 * entry.unit * Native.VelmoraTheme.fontScale)
            wrapMode: Text.Wrap
            lineHeight: 1.1
        }
    }

    // A mouse area rather than a tap handler: it takes the touch, so nothing under the menu sees it.
    MouseArea {
        anchors.fill: parent
        onClicked: entry.tapped()
    }
    FocusRing {
        // Inside the entry: the menu's scroller clips what lies beyond it.
        x: 0
        y: 0
        width: entry.width
        height: entry.height
    }
}
