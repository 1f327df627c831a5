import QtQuick
import Velmora.Native as Native

// The footer bar: the header's gradient, a white line between the halves, the list and map icons lit for
// the selected half; each half is a button.
Native.Footer {
    id: footer

    // The bar's own part, above the strip that the home indicator or the gesture bar covers; the icons
    // sit in it, above the screen's edge (the bar's lowest 2 × s lie below it).
    readonly property int barHeight: height - (screen ? screen.bottomInset : 0)
    readonly property real iconHeight: Math.round(barHeight * 0.52)

    HeaderGradient {
        anchors.fill: parent
    }

    Native.ResizableImage {
        objectName: "leftIcon"
        texture: footer.leftOn ? "sign_orange" : "sign_white"
        height: footer.iconHeight
        x: Math.round(footer.width / 4 - width / 2)
        y: Math.round((footer.barHeight - height) / 2)
    }

    Native.ResizableImage {
        objectName: "rightIcon"
        texture: footer.rightOn ? "mapPin_orange" : "mapPin_white"
        height: footer.iconHeight
        x: Math.round(footer.width * 3 / 4 - width / 2)
        y: Math.round((footer.barHeight - height) / 2)
    }

    Rectangle {
        x: Math.floor(footer.width / 2) - 1
        width: 3
        height: footer.height
        color: Native.VelmoraTheme.delimiterColor
    }

    // The two halves: almost transparent, so a press shows no flash but the whole half reacts.
    Rectangle {
        id: leftHalf
        objectName: "leftHalf"
        width: footer.width / 2
        height: footer.height
        color: Native.VelmoraTheme.footerColor
        opacity: 0.05
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: Native.AccessibleNames.listView
        Accessible.checkable: true
        Accessible.checked: footer.leftOn
        Accessible.onPressAction: footer.pressLeft()
        MouseArea { anchors.fill: parent; onPressed: footer.pressLeft() }
    }

    Rectangle {
        id: rightHalf
        objectName: "rightHalf"
        x: footer.width / 2
        width: footer.width / 2
        height: footer.height
        color: Native.VelmoraTheme.footerColor
        opacity: 0.05
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: Native.AccessibleNames.mapView
        Accessible.checkable: true
        Accessible.checked: footer.rightOn
        Accessible.onPressAction: footer.pressRight()
        MouseArea { anchors.fill: parent; onPressed: footer.pressRight() }
    }

    // Over the halves, whose faint fill would fade a ring drawn inside them.
    FocusRing { target: leftHalf }
    FocusRing { target: rightHalf }
}
