import QtQuick
import QtQuick.Controls

// The UI kit's push button, loaded by address where a screen shows one only now and then (a Loader with
// source "KitButton.qml"), so that Qt Quick Controls and its style are not loaded at start.
Button {
}
