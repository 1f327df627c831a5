import QtQuick

// The system's bars of the imitated device, drawn by the desktop window over (iOS) or above (Android) the
// app's stage, at their real sizes: the status bar with its clock and battery, the notch's island on an
// iPhone that has one, and the home indicator or gesture bar at the bottom. Touches go through them.
Item {
    id: bars

    property int statusBarHeight: 0
    // The app runs under the status bar (iOS), which is then see-through; otherwise a bar of its own.
    property bool overStage: false
    property int homeIndicatorHeight: 0
    // Pixels per point (dp on Android).
    property real point: 1

    Rectangle {
        objectName: "statusBar"
        visible: bars.statusBarHeight > 0
        width: bars.width
        height: bars.statusBarHeight
        color: bars.overStage ? "#33000000" : "#0B5E86"

        Text {
            x: Math.round((bars.overStage ? 28 : 16) * bars.point)
            anchors.verticalCenter: parent.verticalCenter
            text: "9:41"
            color: "#FFFFFF"
            font.family: "DejaVu Sans"
            font.bold: bars.overStage
            font.pixelSize: Math.round(Math.min(15, bars.statusBarHeight / bars.point * 0.6) * bars.point)
        }

        // Over a notch, the island between the clock and the battery.
        Rectangle {
            visible: bars.overStage && bars.statusBarHeight >= 44 * bars.point
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.round(11 * bars.point)
            width: Math.round(126 * bars.point)
            height: Math.round(34 * bars.point)
            radius: height / 2
            color: "#000000"
        }

        Rectangle {
            id: battery
            anchors.right: parent.right
            anchors.rightMargin: Math.round((bars.overStage ? 28 : 16) * bars.point)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.round(24 * bars.point)
            height: Math.round(11 * bars.point)
            radius: Math.round(3 * bars.point)
            color: "transparent"
            border.color: "#FFFFFF"
            border.width: Math.max(1, Math.round(bars.point))

            Rectangle {
                x: Math.round(2 * bars.point)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(15 * bars.point)
                height: parent.height - 2 * x
                radius: Math.round(1.5 * bars.point)
                color: "#FFFFFF"
            }
        }
    }

    // The home indicator (iOS) or the gesture bar's handle (Android), centred in its strip.
    Rectangle {
        objectName: "homeIndicator"
        visible: bars.homeIndicatorHeight > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: bars.height - bars.homeIndicatorHeight + Math.round((bars.homeIndicatorHeight - height) / 2)
        width: Math.round((bars.overStage ? 134 : 108) * bars.point)
        height: Math.round((bars.overStage ? 5 : 4) * bars.point)
        radius: height / 2
        color: "#D9000000"
    }
}
