import QtQuick
import Velmora.Native as Native

// Phone, e-mail, web address and Save.
Native.EditContactsScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        EditorField {
            s: root.s
            inputName: "phoneInput"
            label: root.texts.phone
            value: root.phone
            placeholder: "+420 777 123 456"
            maximumLength: 200
            onEdited: (text) => root.phone = text
        }
        EditorField {
            s: root.s
            inputName: "emailInput"
            label: root.texts.email
            value: root.email
            placeholder: "info@steakrestaurant.cz"
            maximumLength: 200
            onEdited: (text) => root.email = text
        }
        EditorField {
            s: root.s
            inputName: "webInput"
            label: root.texts.web
            value: root.web
            placeholder: "www.steakrestaurant.cz"
            maximumLength: 200
            onEdited: (text) => root.web = text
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
