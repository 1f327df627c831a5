import QtQuick
import Velmora.Native as Native

// E-mail and password, the three buttons, the forgotten-password link and the version line.
Native.LoginScreen {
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
        EditorLabel { s: root.scale; form: true; text: root.texts.PASSWORD + ":" }
        EditorField {
            name: root.texts.PASSWORD
            form: true
            inputName: "passwordInput"
            s: root.scale
            masked: true
            value: root.password
            placeholder: "********"
            onEdited: (text) => root.password = text
        }
        Item { width: 1; height: 8 * root.scale }
        EditorButton {
            form: true
            objectName: "loginButton"
            s: root.scale
            text: root.texts.LOGIN
            onClicked: root.loginPressed()
        }
        EditorButton {
            form: true
            objectName: "facebookButton"
            s: root.scale
            text: root.texts.FACEBOOK_LOGIN
            color: Native.VelmoraTheme.facebookColor
            onClicked: root.facebookPressed()
        }
        EditorButton {
            form: true
            objectName: "registrationButton"
            s: root.scale
            text: root.texts.REGISTRATION
            color: Native.VelmoraTheme.rowColor
            textColor: Native.VelmoraTheme.accent
            borderWidth: 2 * Native.VelmoraTheme.hairline
            borderColor: Native.VelmoraTheme.accent
            onClicked: root.registrationPressed()
        }
        Text {
            objectName: "forgottenPassword"
            width: parent.width
            topPadding: 14 * root.scale
            bottomPadding: 6 * root.scale
            horizontalAlignment: Text.AlignHCenter
            text: root.texts.FORGOTTEN_PASSWORD
            color: Native.VelmoraTheme.linkColor
            activeFocusOnTab: true
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: root.forgottenPasswordPressed()
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Math.round(20 * root.scale * Native.VelmoraTheme.fontScale)
            font.underline: true
            // Reacts when the touch begins, as the link always has.
            TapHandler { onPressedChanged: if (pressed) root.forgottenPasswordPressed() }
            FocusRing {}
        }
        Text {
            objectName: "versionLine"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.versionText
            color: Native.VelmoraTheme.secondaryTextColor
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Math.round(18 * root.scale * Native.VelmoraTheme.fontScale)
        }
    }

    ScreenFrame {
        screen: root
    }
}
