import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// E-mail, first name and surname, the terms (to read and to agree to) and the registration button.
Native.RegistrationScreen {
    id: root

    FormPage {
        screen: root

        FormLabel { s: root.scale; text: root.texts.EMAIL + ":" }
        FormInput {
            objectName: "emailInput"
            s: root.scale
            value: root.email
            placeholderText: "jan.novak@email.cz"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            onEdited: (text) => root.email = text
        }
        FormLabel { s: root.scale; text: root.texts.FIRST_NAME + ":" }
        FormInput {
            objectName: "firstNameInput"
            s: root.scale
            value: root.firstName
            placeholderText: "Jan"
            onEdited: (text) => root.firstName = text
        }
        FormLabel { s: root.scale; text: root.texts.SURNAME + ":" }
        FormInput {
            objectName: "surnameInput"
            s: root.scale
            value: root.surname
            placeholderText: "Novák"
            onEdited: (text) => root.surname = text
        }
        Item { width: 1; height: 8 * root.scale }
        FormButton {
            objectName: "termsButton"
            s: root.scale
            text: root.texts.DOWNLOAD_TERMS_CONDITIONS
            color: Native.VelmoraTheme.rowColor
            textColor: Native.VelmoraTheme.accent
            border.width: Math.max(1, 2 * root.scale)
            border.color: Native.VelmoraTheme.accent
            onClicked: root.termsPressed()
        }
        Row {
            width: parent.width
            spacing: 12 * root.scale

            Switch {
                id: terms
                objectName: "termsSwitch"
                width: 60 * root.scale
                height: 30 * root.scale
                checked: root.termsAgreed
                onToggled: root.termsAgreed = checked
                indicator: Rectangle {
                    width: terms.width
                    height: terms.height
                    radius: height / 2
                    color: terms.checked ? Native.VelmoraTheme.accent : Native.VelmoraTheme.delimiterColor
                    Rectangle {
                        x: terms.checked ? parent.width - width - 3 * root.scale : 3 * root.scale
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.height - 6 * root.scale
                        height: width
                        radius: width / 2
                        color: "#FFFFFF"
                        Behavior on x { NumberAnimation { duration: 120 } }
                    }
                }
            }
            Text {
                width: parent.width - terms.width - parent.spacing
                anchors.verticalCenter: terms.verticalCenter
                text: root.texts.AGREE_TERMS_CONDITIONS
                wrapMode: Text.WordWrap
                color: "#000000"
                font.family: "Helvetica"
                font.pixelSize: Math.round(20 * root.scale)
                TapHandler { onTapped: root.termsAgreed = !root.termsAgreed }
            }
        }
        Item { width: 1; height: 8 * root.scale }
        FormButton {
            objectName: "registrationButton"
            s: root.scale
            text: root.texts.REGISTRATION
            onClicked: root.registrationPressed()
        }
    }
}
