import QtQuick
import Velmora.Native as Native

// The frame of a screen, over the screen's own content: the map between header and footer, the search
// overlay's place under the header, the header, the footer and, over everything, the left menu.
// A screen's view puts it last: ScreenFrame { screen: root }.
Item {
    id: frame

    required property Native.ScreenBase screen

    readonly property real s: screen.scale
    // Room the screen keeps at the header's right end for its own controls (the detail's heart); the
    // title ends with "…" before it.
    property real titleRightInset: 14 * s
    readonly property int contentHeight: screen.stageHeight - screen.headerHeight - screen.footerHeight
    // Over the screen's content; a two-pane screen puts it beside, where it reaches up to the status bar.
    property int mapX: 0
    property int mapWidth: screen.stageWidth
    property int mapY: screen.headerHeight
    // Down to the footer's top, or without a footer to the home indicator, which would cover the page's
    // company card.
    readonly property real mapHeight: screen.stageHeight - mapY - screen.footerHeight + 2 * s
                                      - (screen.hasFooter ? 0 : screen.bottomInset)

    anchors.fill: parent

    // The native web view, made when the map is first shown; the screen shows and hides it and tells it
    // what to load. Its view is loaded by address, so the web engine is not even loaded before then.
    Loader {
        active: frame.screen.hasMap && frame.screen.mapViewWanted
        x: frame.mapX
        // Under the "search this area" strip while it shows: a phone's web view lies over everything.
        y: frame.mapY + searchArea.height
        width: frame.mapWidth
        // The footer sits 2 × s below the screen's edge, so the map reaches the footer's top.
        height: frame.mapHeight - searchArea.height
        source: "MapWebView.qml"
        onLoaded: {
            // CSS pixels as a phone's web view has them: density / 160.
            item.zoomFactor = frame.s * 196 / 160
            item.locationChanging.connect(frame.screen.mapLocationChanged)
            item.pageLoaded.connect(frame.screen.mapPageLoaded)
            item.addressChanged.connect(frame.screen.mapUrlChanged)
            frame.screen.attachMapView(item)
        }
    }

    // Offered over the map once the user has moved it while a search is held: the same search there.
    Rectangle {
        id: searchArea
        objectName: "searchAreaStrip"
        visible: frame.screen.searchAreaOffered
        x: frame.mapX
        y: frame.mapY
        width: frame.mapWidth
        height: visible ? Math.round(52 * frame.s) : 0
        color: Native.VelmoraTheme.listBackground

        Rectangle {
            objectName: "searchThisArea"
            // Whole pixels: under the stage's scale a pill at a fractional place shows a seam.
            x: Math.round((parent.width - width) / 2)
            y: Math.round((parent.height - height) / 2)
            width: Math.round(searchAreaLabel.implicitWidth + 48 * frame.s)
            height: Math.round(36 * frame.s)
            radius: height / 2
            color: searchAreaTap.pressed ? Native.VelmoraTheme.headerGradientEnd : Native.VelmoraTheme.accent

            Text {
                id: searchAreaLabel
                anchors.centerIn: parent
                text: frame.screen.searchAreaText
                color: Native.VelmoraTheme.textOnAccent
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.smallTextSize
                font.bold: true
            }
            MouseArea {
                id: searchAreaTap
                anchors.fill: parent
                onClicked: frame.screen.searchThisArea()
            }
            Accessible.role: Accessible.Button
            Accessible.name: searchAreaLabel.text
            Accessible.onPressAction: frame.screen.searchThisArea()
        }
    }

    // In the web view's place while its page cannot be had: what is missing, that it comes by itself, and
    // a retry. Touches stop here, so nothing under the map reacts.
    Rectangle {
        objectName: "mapOffline"
        visible: frame.screen.hasMap && frame.screen.mapVisible && frame.screen.mapOffline
        x: frame.mapX
        y: frame.mapY
        width: frame.mapWidth
        height: frame.mapHeight
        color: Native.VelmoraTheme.listBackground

        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Column {
            anchors.centerIn: parent
            width: Math.round(Math.min(parent.width - 48 * frame.s, 420 * frame.s))
            spacing: 14 * frame.s

            Native.ResizableImage {
                anchors.horizontalCenter: parent.horizontalCenter
                texture: "mapPin_orange"
                height: Math.round(72 * frame.s)
                opacity: 0.85
            }
            Text {
                objectName: "mapOfflineText"
                width: parent.width
                text: frame.screen.mapOfflineText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Native.VelmoraTheme.textColor
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.titleSize
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "mapOfflineHint"
                width: parent.width
                text: frame.screen.mapOfflineHint
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Native.VelmoraTheme.secondaryTextColor
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.smallTextSize
            }
            Rectangle {
                objectName: "mapRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                // Whole pixels: under the stage's scale a pill at a fractional place shows a seam.
                width: Math.round(retryLabel.implicitWidth + 48 * frame.s)
                height: Math.round(40 * frame.s)
                radius: height / 2
                color: retryArea.pressed ? Native.VelmoraTheme.headerGradientEnd : Native.VelmoraTheme.accent
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: retryLabel.text
                Accessible.onPressAction: frame.screen.retryMap()

                Text {
                    id: retryLabel
                    anchors.centerIn: parent
                    text: frame.screen.mapRetryText
                    color: Native.VelmoraTheme.textOnAccent
                    font.family: Native.VelmoraTheme.mainFont
                    font.pixelSize: Native.VelmoraTheme.smallTextSize
                    font.bold: true
                }
                MouseArea {
                    id: retryArea
                    anchors.fill: parent
                    onClicked: frame.screen.retryMap()
                }
                FocusRing {}
            }
        }
    }

    // The search overlay's view, made when the screen first shows its overlay and kept; shown while the
    // search is open. Loaded by address, so its controls (Qt Quick Controls) are not loaded before then.
    Loader {
        active: frame.screen.hasSearchResult && frame.screen.searchResultWanted
        visible: frame.screen.searchResultVisible
        y: frame.screen.headerHeight
        width: frame.screen.stageWidth
        height: frame.contentHeight
        // Made at the full height under the header, as before the screen had its footer; the overlay
        // takes the footer's room off when the Loader then gives it its height.
        onActiveChanged: {
            if (active)
                setSource("SearchOverlay.qml", {
                    owner: frame.screen,
                    height: frame.screen.stageHeight - frame.screen.headerHeight
                })
        }
    }

    Item {
        id: header
        objectName: "header"
        visible: frame.screen.hasHeader
        width: frame.screen.stageWidth
        height: frame.screen.headerHeight

        HeaderGradient {
            anchors.fill: parent
        }

        // Below the status bar where the app runs under it (iOS).
        Item {
            id: headerContent
            objectName: "headerContent"
            y: frame.screen.headerOffset
            width: parent.width
            height: parent.height - frame.screen.headerOffset

            IconButton {
                id: menuButton
                objectName: "menuButton"
                name: Native.AccessibleNames.menu
                visible: frame.screen.hasMenu
                texture: "list_icon"
                x: 14 * frame.s
                width: 30 * frame.s
                anchors.verticalCenter: parent.verticalCenter
                onTriggered: frame.screen.menuButtonPressed()

                Native.ResizableImage {
                    objectName: "unreadDot"
                    visible: frame.screen.unreadNewsCount > 0
                    texture: "whiteDot"
                    width: 20 * frame.s
                    x: menuButton.width - width / 2
                    y: menuButton.height - height / 2

                    Text {
                        objectName: "unreadCount"
                        anchors.centerIn: parent
                        text: frame.screen.unreadNewsCount
                        color: Native.VelmoraTheme.accent
                        font.family: Native.VelmoraTheme.mainFont
                        font.pixelSize: Native.VelmoraTheme.badgeTextSize
                        font.bold: true
                    }
                }
            }

            IconButton {
                objectName: "backArrow"
                name: Native.AccessibleNames.back
                visible: frame.screen.hasBackArrow
                texture: "backArrow_white"
                x: 14 * frame.s
                width: 30 * frame.s
                anchors.verticalCenter: parent.verticalCenter
                onTriggered: frame.screen.backArrowTapped()
            }

            // Right of the menu button's place, whether the button is there yet or not.
            Native.ResizableImage {
                objectName: "logo"
                visible: frame.screen.hasLogo
                texture: "logotyp_yellow"
                x: 60 * frame.s
                // Capped by what a phone shows, so the wordmark fits a tablet's header too.
                width: Math.min(Math.floor(frame.screen.stageWidth * 0.38), Math.floor(210 * frame.s))
                anchors.verticalCenter: parent.verticalCenter
                activeFocusOnTab: frame.screen.hasHeaderAction
                Accessible.role: frame.screen.hasHeaderAction ? Accessible.Button : Accessible.Graphic
                Accessible.name: frame.screen.hasHeaderAction ? Native.AccessibleNames.scrollToTop : "Velmora"
                Accessible.onPressAction: frame.screen.logoPressed()

                FocusRing {}

                MouseArea {
                    property point pressedAt
                    anchors.fill: parent
                    onPressed: (mouse) => pressedAt = mapToItem(null, mouse.x, mouse.y)
                    onReleased: (mouse) => frame.screen.logoTouchEnded(pressedAt, mapToItem(null, mouse.x, mouse.y))
                }
            }

            Text {
                objectName: "title"
                visible: text.length > 0
                text: frame.screen.title
                x: 56 * frame.s
                width: parent.width - x - frame.titleRightInset
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Native.VelmoraTheme.textOnAccent
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.titleSize
                font.weight: Font.DemiBold
            }

            SearchBox {
                id: searchBox
                objectName: "searchBox"
                headerWidth: frame.screen.stageWidth
                searchResultShown: frame.screen.searchResultVisible
                visible: frame.screen.hasSearchBox
                height: 36 * frame.s
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Footer {
        id: footer
        objectName: "footer"
        visible: frame.screen.hasFooter
        y: frame.screen.stageHeight - frame.screen.footerHeight + 2 * frame.s
        width: frame.screen.stageWidth
        height: frame.screen.footerHeight
    }

    // The screen's building steps reach its footer and search box: handed to it as the view is made,
    // before the screen completes and runs them.
    Binding { target: frame.screen; property: "footer"; value: footer }
    Binding { target: frame.screen; property: "searchBox"; value: searchBox }

    // Made the first time the menu button opens it, with the entries of that moment, and kept; the button
    // toggles it. A screen's first frames do without the closed menu.
    Loader {
        id: menu
        property bool wanted: false
        active: frame.screen.hasMenu && wanted
        sourceComponent: LeftMenu {
            objectName: "leftMenu"
            owner: frame.screen
            // Over the screen's own pane only.
            rightGap: 50 * frame.s + frame.screen.besideWidth
        }
        onLoaded: item.toggle()
    }

    Connections {
        target: frame.screen
        function onMenuToggleRequested() {
            if (menu.item)
                menu.item.toggle()
            else
                menu.wanted = true
        }
    }
}
