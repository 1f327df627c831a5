import QtQuick
import Velmora.Native as Native

// Street, city and postcode; the position note, its refresh button, latitude and longitude; Save.
Native.EditAddressScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        EditorField {
            s: root.s
            inputName: "streetInput"
            label: root.texts.street
            value: root.street
            placeholder: "Dlouhá 83"
            maximumLength: 140
            onEdited: (text) => root.street = text
        }
        EditorField {
            s: root.s
            inputName: "cityInput"
            label: root.texts.city
            value: root.city
            placeholder: "Praha"
            maximumLength: 140
            onEdited: (text) => root.city = text
        }
        EditorField {
            s: root.s
            inputName: "zipInput"
            label: root.texts.zip
            value: root.psc
            placeholder: "110 00"
            maximumLength: 6
            onEdited: (text) => root.psc = text
        }
        EditorLabel {
            s: root.s
            text: root.texts.disclaimer
        }
        EditorButton {
            objectName: "refreshGpsButton"
            s: root.s
            text: root.texts.refresh
            onClicked: root.getGPS()
        }
        EditorField {
            s: root.s
            inputName: "latInput"
            label: root.texts.latitude
            value: root.lat
            placeholder: "50.0606153"
            maximumLength: 140
            onEdited: (text) => root.lat = text
        }
        EditorField {
            s: root.s
            inputName: "lonInput"
            label: root.texts.longitude
            value: root.lon
            placeholder: "14.4564978"
            maximumLength: 140
            onEdited: (text) => root.lon = text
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
