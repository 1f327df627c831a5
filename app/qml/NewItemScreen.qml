import QtQuick
import Velmora.Native as Native

// Name, company number, description, the job-offers switch and Save.
Native.NewItemScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        EditorField {
            s: root.s
            inputName: "nameInput"
            label: root.texts.name
            value: root.nazev
            placeholder: "Steak Restaurant"
            maximumLength: 200
            onEdited: (text) => root.nazev = text
        }
        EditorField {
            s: root.s
            inputName: "icoInput"
            label: root.texts.ico
            value: root.ico
            placeholder: "12345678"
            maximumLength: 20
            onEdited: (text) => root.ico = text
        }
        EditorArea {
            s: root.s
            fontSize: 16
            inputName: "descriptionInput"
            label: root.texts.description
            value: root.popis
            maximumLength: 1000
            onEdited: (text) => root.popis = text
        }
        EditorSwitch {
            s: root.s
            fontSize: 16
            switchName: "jobsSwitch"
            caption: root.texts.jobs
            checked: root.jobs
            onToggled: (checked) => root.jobs = checked
        }
        EditorButton {
            objectName: "saveButton"
            s: root.s
            text: root.texts.save
            onClicked: root.saveInfo()
        }
    }

    ScreenFrame {
        screen: root
    }
}
