import QtQuick
import Velmora.Native as Native

// The map page of the followed companies at once between the frame's header and footer.
Native.FavoritesMapScreen {
    id: root

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    ScreenFrame {
        screen: root
    }
}
