import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// E-mail, first name and surname, the terms (to read and to agree to) and the registration button.
Native.RegistrationScreen {
    id: root

    EditorPage {
        screen: root
        form: true

        EditorLabel { s: root.scale; form: true; text: root.texts.EMAIL + ":" }
        EditorField {
            name: root.texts.EMAIL
            form: true
            inputName: "emailInput"
            s: root.scale
            value: root.email
            placeholder: "jan.novak@email.cz"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            onEdited: (text) => root.email = text
        }
        EditorLabel { s: root.scale; form: true; text: root.texts.FIRST_NAME + ":" }
        EditorField {
            name: root.texts.FIRST_NAME
            form: true
            inputName: "firstNameInput"
            s: root.scale
            value: root.firstName
            placeholder: "Jan"
            onEdited: (text) => root.firstName = text
        }
        EditorLabel { s: root.scale; form: true; text: root.texts.SURNAME + ":" }
        EditorField {
            name: root.texts.SURNAME
            form: true
            inputName: "surnameInput"
            s: root.scale
            value: root.surname
            placeholder: "Novák"
            onEdited: (text) => root.surname = text
        }
        Item { width: 1; height: 8 * root.scale }
        EditorButton {
            form: true
            objectName: "termsButton"
            s: root.scale
            text: root.texts.DOWNLOAD_TERMS_CONDITIONS
            color: Native.VelmoraTheme.rowColor
            textColor: Native.VelmoraTheme.accent
            borderWidth: 2 * Native.VelmoraTheme.hairline
            borderColor: Native.VelmoraTheme.accent
            onClicked: root.termsPressed()
        }
        Row {
            width: parent.width
            spacing: 12 * root.scale

            Switch {
                id: terms
                objectName: "termsSwitch"
                // Level with the text's middle, however many lines the text takes.
                anchors.verticalCenter: parent.verticalCenter
                width: 60 * root.scale
                height: 30 * root.scale
                checked: root.termsAgreed
                onToggled: root.termsAgreed = checked
                Accessible.role: Accessible.CheckBox
                Accessible.name: root.texts.AGREE_TERMS_CONDITIONS
                Accessible.checkable: true
                Accessible.checked: checked
                Accessible.onPressAction: root.termsAgreed = !root.termsAgreed
                indicator: Rectangle {
                    width: terms.width
                    height: terms.height
                    radius: height / 2
                    color: terms.checked ? Native.VelmoraTheme.accent : Native.VelmoraTheme.delimiterColor
                    border.width: terms.checked ? 0 : Native.VelmoraTheme.hairline
                    border.color: Native.VelmoraTheme.controlBorder
                    FocusRing { target: terms }
                    Rectangle {
                        x: terms.checked ? parent.width - width - 3 * root.scale : 3 * root.scale
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.height - 6 * root.scale
                        height: width
                        radius: width / 2
                        color: "#FFFFFF"
                        border.width: Native.VelmoraTheme.hairline
                        border.color: Native.VelmoraTheme.controlBorder
                        Behavior on x { NumberAnimation { duration: 120 } }
                    }
                }
            }
            Text {
                width: parent.width - terms.width - parent.spacing
                text: root.texts.AGREE_TERMS_CONDITIONS
                wrapMode: Text.WordWrap
                color: "#000000"
                font.family: "Helvetica"
                font.pixelSize: Math.round(20 * root.scale * Native.VelmoraTheme.fontScale)
                TapHandler { onTapped: root.termsAgreed = !root.termsAgreed }
                // Read as the switch's name.
                Accessible.ignored: true
            }
        }
        Item { width: 1; height: 8 * root.scale }
        EditorButton {
            form: true
            objectName: "registrationButton"
            s: root.scale
            text: root.texts.REGISTRATION
            onClicked: root.registrationPressed()
        }
    }

    ScreenFrame {
        screen: root
    }
}
