import QtQuick

// The splash picture with the waiting icon, shown until the start-up loads are done.
Item {
    Image {
        anchors.fill: parent
        source: "qrc:/imgs/splash_480x800.png"
        fillMode: Image.PreserveAspectCrop
        smooth: true
    }

    Image {
        id: icon
        anchors.centerIn: parent
        width: parent.width / 3.5
        fillMode: Image.PreserveAspectFit
        source: "qrc:/imgs/waitingIcoInverse.png"
        RotationAnimator on rotation {
            from: 0; to: 360; duration: 1200; loops: Animation.Infinite
        }
    }
}
