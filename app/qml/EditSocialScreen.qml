import QtQuick
import Velmora.Native as Native

// The note, the three profile addresses and Save.
Native.EditSocialScreen {
    id: root

    readonly property real s: root.scale

    EditorPage {
        screen: root

        EditorLabel {
            s: root.s
            text: root.texts.disclaimer
        }
        EditorField {
            s: root.s
            inputName: "facebookInput"
            label: "Facebook URL:"
            value: root.facebook
            placeholder: "https://www.facebook.com/steakrestaurant"
            maximumLength: 200
            onEdited: (text) => root.facebook = text
        }
        EditorField {
            s: root.s
            inputName: "instagramInput"
            label: "Instagram URL:"
            value: root.instagram
            placeholder: "https://www.instagram.com/steakrestaurant"
            maximumLength: 200
            onEdited: (text) => root.instagram = text
        }
        EditorField {
            s: root.s
            inputName: "twitterInput"
            label: "Twitter URL:"
            value: root.twitter
            placeholder: "https://twitter.com/steakrestaurant"
            maximumLength: 200
            onEdited: (text) => root.twitter = text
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
