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
            font.family: "SourceSansPro"
            font.pixelSize: 24 * screen.width / 480
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Loader {
            objectName: "tryAgainButton"
            anchors.horizontalCenter: parent.horizontalCenter
            active: screen.stuck
            source: "KitButton.qml"
            onLoaded: {
                item.text = screen.tryAgainText
                item.font.pixelSize = 22 * screen.width / 480
                item.clicked.connect(screen.tryAgain)
            }
        }
    }
}
