import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// A labelled multi-line input of the editing screens, 98 × scale high, a thin line along its left and
// bottom edges. Typing stops at `maximumLength` characters.
Column {
    id: area

    property real s: 1
    property alias label: caption.text
    property string value
    property int maximumLength: 1000
    property int fontSize: 20
    property alias inputName: input.objectName
    signal edited(string text)

    width: parent ? parent.width : 0
    spacing: Math.round(4 * s)

    EditorLabel {
        id: caption
        s: area.s
    }
    Item {
        id: box
        width: area.width
        height: Math.round(98 * area.s)

        ScrollView {
            anchors.fill: parent
            anchors.leftMargin: Native.VelmoraTheme.hairline
            TextArea {
                id: input
                text: area.value
                wrapMode: TextEdit.Wrap
                font.family: "Helvetica"
                font.pixelSize: Math.round(area.fontSize * area.s * Native.VelmoraTheme.fontScale)
                color: "#000000"
                background: null
                Accessible.role: Accessible.EditableText
                Accessible.name: caption.text
                Accessible.multiLine: true
                onTextChanged: {
                    if (length > area.maximumLength)
                        remove(area.maximumLength, length)
                    else
                        area.edited(text)
                }
            }
        }
        Rectangle {
            width: Native.VelmoraTheme.hairline
            height: parent.height
            color: Native.VelmoraTheme.controlBorder
        }
        Rectangle {
            y: parent.height - height
            width: parent.width
            height: Native.VelmoraTheme.hairline
            color: Native.VelmoraTheme.controlBorder
        }
        FocusRing { focused: input.activeFocus }
    }
}
