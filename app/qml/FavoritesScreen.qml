import QtQuick
import Velmora.Native as Native

// The followed companies under the tabbed header with refresh, favorites-map and invite buttons; the
// hint at the map button once.
Native.FavoritesScreen {
    id: root

    readonly property real s: root.scale

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    ListView {
        objectName: "companyList"
        y: header.height
        width: root.stageWidth
        height: root.stageHeight - header.height
        model: root.items
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        delegate: MainListItemRenderer {
            required property var modelData
            required property int index
            item: modelData
            onTapped: root.rowTapped(index)
        }
    }

    Text {
        objectName: "emptyNote"
        visible: root.listReady && root.items.length === 0
        x: 30 * root.s
        y: header.height + 40 * root.s
        width: root.stageWidth - 60 * root.s
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Zatím nesledujete žádnou firmu. Srdíčkem v detailu firmy ji přidáte mezi oblíbené."
        color: Native.VelmoraTheme.secondaryTextColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.textSize
    }

    TabbedHeader {
        id: header
        screen: root
        title: root.title

        StripButton {
            objectName: "refreshButton"
            name: Native.AccessibleNames.refresh
            s: root.s
            visible: root.refreshVisible
            source: "qrc:/imgs/refreshButton.png"
            onReleased: root.refreshPressed()
        }
        StripButton {
            id: favoritesMapButton
            objectName: "favoritesMapButton"
            name: Native.AccessibleNames.favoritesMap
            s: root.s
            source: "qrc:/imgs/favoritesMapButton.png"
            onPressed: root.favoritesMapPressed()
        }
        StripButton {
            objectName: "shareButton"
            name: Native.AccessibleNames.share
            s: root.s
            source: "qrc:/imgs/shareButton.png"
            onReleased: root.sharePressed()
        }
    }

    Loader {
        objectName: "helpLoader"
        active: root.helpWanted
        width: root.stageWidth
        height: root.stageHeight
        sourceComponent: HelpOverlay {
            objectName: "favoritesHelp"
            width: root.stageWidth
            height: root.stageHeight
            target: favoritesMapButton
            info: root.helpText
            swap: true
            unit: root.s
            onDismissed: root.helpDismissed()
        }
    }
}
