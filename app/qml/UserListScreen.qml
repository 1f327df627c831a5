import QtQuick
import Velmora.Native as Native

// The owner's companies as the home list draws them, under the header with the back button.
Native.UserListScreen {
    id: root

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
            onTapped: root.rowSelected(index)
        }
    }

    Text {
        objectName: "emptyNote"
        visible: root.items.length === 0
        y: header.height + 40 * root.scale
        width: root.stageWidth
        horizontalAlignment: Text.AlignHCenter
        text: "Zatím zde nejsou žádné firmy."
        color: Native.VelmoraTheme.secondaryTextColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.textSize
    }

    TabbedHeader {
        id: header
        screen: root
        title: root.title
        showTabs: false
        showBack: true
        onBackPressed: root.backButtonPressed()
    }
}
