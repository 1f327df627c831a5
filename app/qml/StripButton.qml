import QtQuick

// A picture button in the coloured strip of the tabbed header, read by what it does (`name`).
Image {
    id: button

    property real s: 1
    required property string name
    signal pressed()
    signal released()

    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: {
        button.pressed()
        button.released()
    }

    width: Math.round(36 * s)
    height: width
    smooth: true

    MouseArea {
        anchors.fill: parent
        onPressed: button.pressed()
        onReleased: (mouse) => { if (contains(Qt.point(mouse.x, mouse.y))) button.released() }
    }
    FocusRing {}
}
