import QtQuick
import Velmora.Native as Native

// The home list between header and footer, the two pull bars on its edges and the frame over it all. On
// a two-pane tablet the list keeps the left pane and the map or a company's detail fills the other.
Native.HomeScreen {
    id: root

    readonly property real s: root.scale
    // The offline banner's and the open-now bar's heights while they show; the list starts under them.
    readonly property int offlineHeight: root.offlineText.length > 0 ? Math.round(28 * root.s) : 0
    readonly property int openNowHeight: root.openNowOnly ? Math.round(36 * root.s) : 0
    readonly property int bannerHeight: offlineHeight + openNowHeight
    readonly property int listHeight: stageHeight - headerHeight - footerHeight - bannerHeight
    // Between the list and the pane beside it on a tablet.
    readonly property int paneLine: Native.VelmoraTheme.hairline

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    ListView {
        id: list
        objectName: "companyList"
        y: root.headerHeight + root.bannerHeight
        width: root.stageWidth
        height: root.listHeight
        model: root.items
        reuseItems: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        // A pull past the ends moves the rows by fractions of a pixel; on whole pixels every row keeps its
        // thin line between the white backgrounds.
        pixelAligned: true
        // Covered by the open search, its rows must not take the taps meant for the results.
        enabled: !root.loading && !root.searchResultVisible
        // The list lets its rows pass under the header and footer, which cover them.
        clip: false

        delegate: MainListItemRenderer {
            required property var modelData
            required property int index
            item: modelData
            selected: root.paneCompany !== 0 && modelData.id == root.paneCompany
            onTapped: root.itemTapped(index)
        }

        // Under the last row, once the list has nothing more to bring.
        footer: Item {
            width: list.width
            height: root.reachedEnd && list.count > 0 ? Math.round(56 * root.s) : 0
            visible: height > 0

            Text {
                objectName: "listEnd"
                anchors.centerIn: parent
                text: root.listEndText
                color: Native.VelmoraTheme.secondaryTextColor
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.smallTextSize
            }
        }

        function report() {
            root.scrolled(contentY - originY, contentHeight, height)
        }
        // As far as the list reaches now that its rows are laid out.
        function standAt(position) {
            forceLayout()
            contentY = originY + Math.max(0, Math.min(position, contentHeight - height))
        }

        onContentYChanged: report()
        Component.onCompleted: report()

        NumberAnimation {
            id: scrollToTop
            target: list
            property: "contentY"
            to: list.originY
            duration: 500
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        objectName: "offlineBanner"
        visible: root.offlineHeight > 0
        y: root.headerHeight
        width: root.stageWidth
        height: root.offlineHeight
        color: Native.VelmoraTheme.textColor

        Text {
            anchors.fill: parent
            anchors.leftMargin: 14 * root.s
            anchors.rightMargin: 14 * root.s
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: root.offlineText
            color: Native.VelmoraTheme.textOnAccent
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.smallTextSize
        }
    }

    // The open-now filter is on: the list keeps to the companies open now, and one tap shows the rest.
    Rectangle {
        objectName: "openNowBar"
        visible: root.openNowHeight > 0
        y: root.headerHeight + root.offlineHeight
        width: root.stageWidth
        height: root.openNowHeight
        color: Native.VelmoraTheme.rowColor

        TapHandler { onTapped: root.showClosedToo() }
        Accessible.role: Accessible.Button
        Accessible.name: root.openNowText + ", " + root.showClosedTooText
        Accessible.onPressAction: root.showClosedToo()

        Text {
            objectName: "openNowText"
            anchors.left: parent.left
            anchors.leftMargin: 14 * root.s
            anchors.right: showClosed.left
            anchors.rightMargin: 10 * root.s
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: root.openNowText
            color: Native.VelmoraTheme.textColor
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.smallTextSize
            font.weight: Font.DemiBold
        }
        Text {
            id: showClosed
            objectName: "openNowBarShowClosed"
            anchors.right: parent.right
            anchors.rightMargin: 14 * root.s
            anchors.verticalCenter: parent.verticalCenter
            text: root.showClosedTooText
            color: Native.VelmoraTheme.accent
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.smallTextSize
            font.bold: true
        }
        Rectangle {
            y: parent.height - height
            width: parent.width
            height: Native.VelmoraTheme.hairline
            color: Qt.darker(Native.VelmoraTheme.listBackground, 1.1)
        }
    }

    Rectangle {
        objectName: "refreshQuad"
        visible: root.refreshVisible
        y: root.headerHeight + root.bannerHeight
        width: root.stageWidth * root.refreshRatio
        height: 10 * root.s
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: root.refreshRatio
        color: Native.VelmoraTheme.accent
    }

    Rectangle {
        objectName: "loadMoreQuad"
        visible: root.loadMoreVisible
        y: root.headerHeight + root.listHeight - height
        width: root.stageWidth * root.loadMoreRatio
        height: 10 * root.s
        anchors.horizontalCenter: parent.horizontalCenter
        opacity: root.loadMoreRatio
        color: Native.VelmoraTheme.accent
    }

    onListPositionRequested: (position) => {
        scrollToTop.stop()
        list.standAt(position)
    }
    onScrollToTopRequested: {
        scrollToTop.from = list.contentY
        scrollToTop.restart()
    }

    // The line between the two panes and, over the map, the header's gradient under the status bar only
    // (the map reaches up to it: a bar with nothing in it would only take the map's room); made on a
    // wide stage only.
    Loader {
        active: root.twoPane
        sourceComponent: Item {
            HeaderGradient {
                x: root.stageWidth
                width: root.besideWidth
                height: root.headerOffset
            }
            Rectangle {
                x: root.stageWidth
                width: root.paneLine
                height: root.stageHeight
                color: Native.VelmoraTheme.delimiterColor
            }
        }
    }

    ScreenFrame {
        screen: root
        mapX: root.twoPane ? root.stageWidth + root.paneLine : 0
        mapWidth: root.twoPane ? root.besideWidth - root.paneLine : root.stageWidth
        mapY: root.twoPane ? root.headerOffset : root.headerHeight
    }

    // The detail beside the list, made afresh for each company opened there; loaded by address, so
    // phones never load it here.
    Loader {
        id: pane
        objectName: "detailPane"
        // Beside the list, or in the list's place when it came from the map, which then stays.
        x: root.paneOverList ? 0 : root.stageWidth + root.paneLine
        width: root.paneOverList ? root.stageWidth : root.besideWidth - root.paneLine
        height: root.stageHeight
        onLoaded: root.attachPaneScreen(item)

        function update() {
            source = ""
            if (root.paneCompany !== 0)
                setSource("DetailScreen.qml", { paneWidth: width })
        }
    }
    // Later, as the detail whose back arrow closed the pane is still in its handler.
    onPaneChanged: Qt.callLater(pane.update)

    // On iOS below the status bar; over both panes. Loaded by address, so its controls (Qt Quick Controls)
    // are loaded only on the start that shows it.
    Loader {
        active: root.tutorialVisible
        y: root.headerOffset
        width: root.width
        height: root.stageHeight - root.headerOffset
        onActiveChanged: {
            if (active)
                setSource("TutorialOverlay.qml", { objectName: "tutorial", s: root.scale })
        }
        onLoaded: item.closed.connect(root.tutorialClosed)
    }
}
