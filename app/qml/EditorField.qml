import QtQuick
import QtQuick.Controls

// A labelled one-line input of the editing screens. `value` is shown; every edit is reported by edited().
Column {
    id: field

    property real s: 1
    property alias label: caption.text
    property string value
    property alias placeholder: input.placeholderText
    property alias maximumLength: input.maximumLength
    property alias inputWidth: input.width
    property alias inputName: input.objectName
    signal edited(string text)

    width: parent ? parent.width : 0
    spacing: Math.round(4 * s)

    EditorLabel {
        id: caption
        s: field.s
        visible: text.length > 0
    }
    TextField {
        id: input
        width: field.width
        height: Math.round(44 * field.s)
        text: field.value
        font.family: "Helvetica"
        font.pixelSize: Math.round(18 * field.s)
        color: "#000000"
        placeholderTextColor: "#9A9A9A"
        leftPadding: Math.round(8 * field.s)
        onTextEdited: field.edited(text)
        background: Rectangle {
            color: "#FFFFFF"
            border.width: Math.max(1, Math.round(field.s))
            border.color: input.activeFocus ? "#4A90D9" : "#C8C8C8"
            radius: Math.round(4 * field.s)
        }
    }
}
