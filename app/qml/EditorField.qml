import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// A labelled one-line input of the editing screens. `value` is shown; every edit is reported by edited().
// The account and settings forms' inputs (`form`) are taller, in the theme's colours and fonts, at most 50
// characters, and `masked` for passwords.
Column {
    id: field

    property real s: 1
    property bool form: false
    property bool masked: false
    property alias label: caption.text
    // What a screen reader calls the input: its caption, else its hint; a form whose label stands apart
    // names it here.
    property string name: caption.text.length > 0 ? caption.text : input.placeholderText
    property string value
    property alias placeholder: input.placeholderText
    property int maximumLength: form ? 50 : 32767
    property alias inputWidth: input.width
    property alias inputName: input.objectName
    property alias inputMethodHints: input.inputMethodHints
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
        height: Math.round((field.form ? 54 : 44) * field.s)
        text: field.value
        maximumLength: field.maximumLength
        echoMode: field.masked ? TextInput.Password : TextInput.Normal
        inputMethodHints: field.masked ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone
        font.family: field.form ? Native.VelmoraTheme.secondaryFont : "Helvetica"
        font.pixelSize: Math.round((field.form ? 22 : 18) * field.s * Native.VelmoraTheme.fontScale)
        color: field.form ? Native.VelmoraTheme.textColor : "#000000"
        placeholderTextColor: field.form ? Native.VelmoraTheme.secondaryTextColor : Native.VelmoraTheme.placeholderColor
        leftPadding: field.form ? 14 * field.s : Math.round(8 * field.s)
        rightPadding: field.form ? 14 * field.s : padding
        verticalAlignment: TextInput.AlignVCenter
        Accessible.role: Accessible.EditableText
        Accessible.name: field.name
        onTextEdited: field.edited(text)
        background: Rectangle {
            color: "#FFFFFF"
            radius: field.form ? 6 * field.s : Math.round(4 * field.s)
            border.width: field.form && input.activeFocus ? 2 * Native.VelmoraTheme.hairline
                                                          : Native.VelmoraTheme.hairline
            border.color: field.form ? (input.activeFocus ? Native.VelmoraTheme.accent : Native.VelmoraTheme.controlBorder)
                                     : (input.activeFocus ? "#4A90D9" : Native.VelmoraTheme.controlBorder)
            FocusRing { target: input }
        }
    }
}
