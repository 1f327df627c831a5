import QtQuick

// A label or wrapped note of the editing screens: "Helvetica", 20 × scale, black.
Text {
    property real s: 1
    width: parent ? parent.width : implicitWidth
    color: "#000000"
    font.family: "Helvetica"
    font.pixelSize: Math.round(20 * s)
    wrapMode: Text.WordWrap
}
