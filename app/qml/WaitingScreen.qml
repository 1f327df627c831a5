import QtQuick
import Velmora.Native as Native

// The splash picture while the start-up loads run; the waiting icon comes from the alert slot.
Native.WaitingScreen {
    id: screen

    // The splash's own sky, under the picture until it is decoded off the GUI thread.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#00A8D9" }
            GradientStop { position: 1; color: "#0077A8" }
        }
    }

    Image {
        anchors.fill: parent
        source: "qrc:/imgs/splash_480x800.png"
        fillMode: Image.PreserveAspectCrop
        smooth: true
        asynchronous: true
    }

    Column {
        visible: screen.stuck
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height * 0.78
        width: parent.width * 0.8
        spacing: 16 * parent.width / 480

        Text {
            width: parent.width
            text: screen.stuckText
            color: "#FFFFFF"
            // The splash's sky there is a shade too light for white text alone (4.3:1): a deeper blue
            // edge keeps it at 5:1.
            style: Text.Outline
            styleColor: Native.VelmoraTheme.headerGradientEnd
            font.family: "SourceSansPro"
            font.pixelSize: 24 * screen.width / 480
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        // The app's own button, white on the sky.
        Loader {
            objectName: "tryAgainButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.round(parent.width * 0.6)
            active: screen.stuck
            source: "EditorButton.qml"
            onLoaded: {
                item.form = true
                item.s = Math.round(6 * screen.width / 480) / 6
                item.text = screen.tryAgainText
                item.color = Native.VelmoraTheme.rowColor
                item.textColor = Native.VelmoraTheme.accent
                item.clicked.connect(screen.tryAgain)
            }
        }
    }
}
