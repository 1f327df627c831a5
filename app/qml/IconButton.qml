import QtQuick
import Velmora.Native as Native

// An icon without a caption that acts when pressed: a screen reader reads it by what it does (`name`), the
// keyboard reaches it with Tab and presses it with Enter.
Native.TextureButton {
    id: button

    required property string name

    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.focusable: true
    Accessible.onPressAction: button.triggered()

    FocusRing {}
}
