import QtQuick
import Velmora.Native as Native

// Where the keyboard is: a ring around the focused control, drawn only while the keyboard moves the
// focus (a tap draws none). Dark with a white inner edge, so one of the two stands out on the white rows
// and on the blue header alike.
Rectangle {
    id: ring
    objectName: "focusRing"

    property Item target: parent
    // The control's focus, also when the keys go to a part inside it (a text area in its scroller).
    property bool focused: target !== null && target.activeFocus
    readonly property int line: Native.VelmoraTheme.focusRingWidth

    visible: focused && Native.FocusVisibility.keyboard
    // Inside its control, or beside it (a sibling whose own look would fade the ring).
    x: (target && target !== parent ? target.x : 0) - line
    y: (target && target !== parent ? target.y : 0) - line
    width: target ? target.width + 2 * line : 0
    height: target ? target.height + 2 * line : 0
    z: 1000
    color: "transparent"
    radius: line
    border.width: line
    border.color: Native.VelmoraTheme.focusRing

    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.line
        color: "transparent"
        radius: ring.line / 2
        border.width: Math.max(1, ring.line / 2)
        border.color: Native.VelmoraTheme.focusRingEdge
    }
}
