import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The language pick list, the tutorial button, the recent searches' clear button and the save button.
Native.EditSettingsScreen {
    id: root

    EditorPage {
        screen: root
        form: true

        EditorLabel {
            s: root.scale
            topPadding: 6 * root.scale
            text: root.texts.LANGUAGE
        }
        ComboBox {
            id: languages
            objectName: "languagePicker"
            width: parent.width
            height: Math.round(54 * root.scale)
            model: root.languageNames
            currentIndex: root.languageIndex
            onActivated: (index) => root.languageIndex = index
            font.family: Native.VelmoraTheme.secondaryFont
            font.pixelSize: Math.round(22 * root.scale * Native.VelmoraTheme.fontScale)
            leftPadding: 14 * root.scale
            Accessible.role: Accessible.ComboBox
            Accessible.name: root.texts.LANGUAGE
            Accessible.description: displayText
            indicator: Text {
                x: languages.width - width - 16 * root.scale
                anchors.verticalCenter: parent.verticalCenter
                text: "\u25BE"
                color: Native.VelmoraTheme.accent
                font.pixelSize: Math.round(26 * root.scale * Native.VelmoraTheme.fontScale)
            }
            background: Rectangle {
                radius: 6 * root.scale
                color: Native.VelmoraTheme.rowColor
                border.width: Native.VelmoraTheme.hairline
                border.color: languages.popup.visible ? Native.VelmoraTheme.accent : Native.VelmoraTheme.controlBorder
                FocusRing { target: languages }
            }
        }
        Item { width: 1; height: 18 * root.scale }
        EditorButton {
            form: true
            objectName: "tutorialButton"
            s: root.scale
            text: root.texts.RESET_TUTORIAL
            color: Native.VelmoraTheme.rowColor
            textColor: Native.VelmoraTheme.accent
            borderWidth: 2 * Native.VelmoraTheme.hairline
            borderColor: Native.VelmoraTheme.accent
            onClicked: root.tutorialPressed()
        }
        // The device's recent searches, gone at once; the button says when there are none left.
        EditorButton {
            form: true
            objectName: "clearRecentSearches"
            s: root.scale
            enabled: root.hasRecentSearches
            text: root.texts.CLEAR_RECENT_SEARCHES
            color: Native.VelmoraTheme.rowColor
            textColor: Native.VelmoraTheme.accent
            borderWidth: Math.max(1, 2 * root.scale)
            borderColor: Native.VelmoraTheme.accent
            onClicked: root.clearRecentSearchesPressed()
        }
        EditorButton {
            form: true
            objectName: "saveButton"
            s: root.scale
            text: root.texts.SAVE_CHANGES
            onClicked: root.savePressed()
        }
        AccountDeletionPanel {
            objectName: "accountDeletion"
            s: root.scale
        }
    }

    ScreenFrame {
        screen: root
    }
}
