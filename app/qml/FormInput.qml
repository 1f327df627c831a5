import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// A one-line input of a form: at most 50 characters, a prompt while empty, masked for passwords. Its text
// is the screen's property: `value` in, `edited` out.
TextField {
    id: input

    required property real s
    property string value
    property bool masked: false
    signal edited(string text)

    width: parent ? parent.width : 0
    height: Math.round(54 * s)
    text: value
    maximumLength: 50
    echoMode: masked ? TextInput.Password : TextInput.Normal
    inputMethodHints: masked ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : Qt.ImhNone
    leftPadding: 14 * s
    rightPadding: 14 * s
    color: Native.VelmoraTheme.textColor
    placeholderTextColor: Native.VelmoraTheme.secondaryTextColor
    font.family: Native.VelmoraTheme.secondaryFont
    font.pixelSize: Math.round(22 * s)
    verticalAlignment: TextInput.AlignVCenter
    onTextEdited: input.edited(text)

    background: Rectangle {
        radius: 6 * input.s
        color: Native.VelmoraTheme.rowColor
        border.width: input.activeFocus ? Math.max(2, 2 * input.s) : Math.max(1, input.s)
        border.color: input.activeFocus ? Native.VelmoraTheme.accent : Native.VelmoraTheme.delimiterColor
    }
}
