import QtQuick
import Velmora.Native as Native

// Seven days, each its label and a "from" and an "until" input side by side; Save. The waiting icon until
// the service has sent the week, a message with a retry when it could not be read.
Native.EditOpeningHoursScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        id: page
        screen: root
        visible: root.status === Native.EditingScreen.Shown

        Repeater {
            model: root.dayLabels
            delegate: Column {
                id: day
                required property int index
                required property string modelData
                width: page.contentWidth
                spacing: Math.round(4 * root.s)

                EditorLabel {
                    s: root.s
                    text: day.modelData
                }
                Row {
                    spacing: Math.round(20 * root.s)
                    EditorField {
                        s: root.s
                        width: Math.floor(page.contentWidth / 2 - 10 * root.s)
                        inputName: "from" + day.index
                        value: root.times[2 * day.index] || ""
                        placeholder: root.texts.from
                        maximumLength: 200
                        onEdited: (text) => root.setTime(2 * day.index, text)
                    }
                    EditorField {
                        s: root.s
                        width: Math.floor(page.contentWidth / 2 - 10 * root.s)
                        inputName: "until" + day.index
                        value: root.times[2 * day.index + 1] || ""
                        placeholder: root.texts.until
                        maximumLength: 200
                        onEdited: (text) => root.setTime(2 * day.index + 1, text)
                    }
                }
            }
        }
        EditorButton {
            objectName: "saveButton"
            s: root.s
            text: root.texts.save
            onClicked: root.saveInfo()
        }
    }

    EditorLoadFailure {
        screen: root
    }

    ScreenFrame {
        screen: root
    }
}
