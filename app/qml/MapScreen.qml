import QtQuick
import Velmora.Native as Native

// The map page at once between the frame's header and footer.
Native.MapScreen {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    ScreenFrame {
        screen: root
    }
}
