import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The settings' "Delete account" button for a logged-in owner; pressed, the confirmation in its place:
// what becomes of the companies, the password or a Facebook login, and a way back.
Native.AccountDeletionPanel {
    id: panel

    property real s: 1
    property string password

    width: parent ? parent.width : 0
    height: column.height
    visible: panel.available

    Column {
        id: column
        width: parent.width
        spacing: Math.round(14 * panel.s)

        EditorButton {
            form: true
            objectName: "deleteAccountButton"
            s: panel.s
            visible: !panel.confirming
            text: panel.texts.DELETE_ACCOUNT
            color: Native.VelmoraTheme.rowColor
            textColor: Native.VelmoraTheme.dangerColor
            borderWidth: 2 * Native.VelmoraTheme.hairline
            borderColor: Native.VelmoraTheme.dangerColor
            onClicked: panel.open()
        }
        Column {
            objectName: "deletionConfirmation"
            visible: panel.confirming
            width: parent.width
            spacing: Math.round(10 * panel.s)

            EditorLabel {
                form: true
                s: panel.s
                text: panel.texts.DELETE_ACCOUNT_QUESTION
            }
            EditorSwitch {
                s: panel.s
                switchName: "deleteCompaniesSwitch"
                caption: panel.texts.DELETE_COMPANIES_TOO
                checked: panel.deleteCompanies
                onToggled: (checked) => panel.deleteCompanies = checked
            }
            EditorLabel {
                objectName: "companiesNote"
                s: panel.s
                text: panel.companiesNote
            }
            EditorField {
                form: true
                masked: true
                s: panel.s
                inputName: "deletionPassword"
                label: panel.texts.PASSWORD
                value: panel.password
                onEdited: (text) => panel.password = text
            }
            EditorButton {
                form: true
                objectName: "confirmWithPasswordButton"
                s: panel.s
                enabled: panel.password !== "" && !panel.busy
                text: panel.texts.CONFIRM_WITH_PASSWORD
                color: Native.VelmoraTheme.dangerColor
                onClicked: panel.confirmWithPassword(panel.password)
            }
            EditorButton {
                form: true
                objectName: "confirmWithFacebookButton"
                s: panel.s
                enabled: !panel.busy
                text: panel.texts.CONFIRM_WITH_FACEBOOK
                onClicked: panel.confirmWithFacebook()
            }
            EditorButton {
                form: true
                objectName: "cancelDeletionButton"
                s: panel.s
                enabled: !panel.busy
                text: panel.texts.CANCEL
                color: Native.VelmoraTheme.rowColor
                textColor: Native.VelmoraTheme.accent
                onClicked: panel.cancel()
            }
        }
    }
}
