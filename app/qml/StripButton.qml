import QtQuick

// A picture button in the coloured strip of the tabbed header.
Image {
    id: button

    property real s: 1
    signal pressed()
    signal released()

    width: Math.round(36 * s)
    height: width
    smooth: true

    MouseArea {
        anchors.fill: parent
        onPressed: button.pressed()
        onReleased: (mouse) => { if (contains(Qt.point(mouse.x, mouse.y))) button.released() }
    }
}
