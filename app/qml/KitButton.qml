import QtQuick
import QtQuick.Controls

// The UI kit's push button, loaded by address where a screen shows one only now and then (a Loader with
// source "KitButton.qml"), so that Qt Quick Controls and its style are not loaded at start. A tap leaves
// the keys where they were: the shown screen keeps the device back key, also after an alert's answer.
Button {
    focusPolicy: Qt.NoFocus
}
