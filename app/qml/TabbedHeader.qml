import QtQuick
import Velmora.Native as Native

// The older screens' header: the dark bar with the logo (below the status bar on iOS), the white strip of
// five tabs with the coloured marker behind the selected one, and the coloured strip with the arrow and the
// screen's title. Buttons given to it stand at the right end of the coloured strip.
Item {
    id: header

    required property Native.TabbedScreen screen
    property string title
    // The company list has no tabs, and a back button in the bar instead.
    property bool showTabs: true
    property bool showBack: false
    signal backPressed()
    default property alias stripButtons: buttons.data

    readonly property real s: screen.scale
    readonly property real barHeight: Math.round(60 * s) + screen.headerOffset
    readonly property real tabsHeight: showTabs ? Math.round(56 * s) : 0
    readonly property real stripHeight: Math.round(44 * s)
    readonly property real tabWidth: screen.stageWidth / 5
    readonly property var tabs: ["taska", "mapa", "lupa", "hvezda", "login"]
    readonly property var tabNames: ["homeTab", "mapTab", "searchTab", "favoritesTab", "accountTab"]
    // What a screen reader calls each tab.
    readonly property var tabLabels: [Native.AccessibleNames.home, Native.AccessibleNames.mapView,
                                      Native.AccessibleNames.search, Native.AccessibleNames.favorites,
                                      Native.AccessibleNames.account]

    width: screen.stageWidth
    height: barHeight + tabsHeight + stripHeight

    Rectangle {
        id: bar
        width: header.width
        height: header.barHeight
        color: Native.VelmoraTheme.footerColor

        Image {
            objectName: "headerLogo"
            source: "qrc:/imgs/headerLogo.png"
            height: Math.round(30 * header.s)
            fillMode: Image.PreserveAspectFit
            smooth: true
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.screen.headerOffset + (header.barHeight - header.screen.headerOffset - height) / 2
        }

        Image {
            objectName: "backButton"
            visible: header.showBack
            source: "qrc:/imgs/backButton.png"
            width: Math.round(36 * header.s)
            height: width
            smooth: true
            x: Math.round(12 * header.s)
            y: header.screen.headerOffset + (header.barHeight - header.screen.headerOffset - height) / 2
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: Native.AccessibleNames.back
            Accessible.onPressAction: header.backPressed()

            MouseArea {
                anchors.fill: parent
                anchors.margins: -Math.round(10 * header.s)
                onPressed: header.backPressed()
            }
            FocusRing {}
        }
    }

    Rectangle {
        id: tabStrip
        objectName: "tabStrip"
        visible: header.showTabs
        y: header.barHeight
        width: header.width
        height: header.tabsHeight
        color: "white"

        Rectangle {
            objectName: "tabMarker"
            visible: header.screen.selectedTab >= 0
            x: header.screen.selectedTab * header.tabWidth
            width: header.tabWidth
            height: parent.height
            color: Native.VelmoraTheme.accent
        }

        Repeater {
            model: 5

            Item {
                id: tab
                required property int index
                readonly property bool selected: header.screen.selectedTab === index
                objectName: header.tabNames[index]
                x: index * header.tabWidth
                width: header.tabWidth
                height: tabStrip.height
                z: selected ? 1 : 0
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: header.tabLabels[index]
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: header.screen.tabTouched(tab.index)

                Image {
                    anchors.centerIn: parent
                    width: Math.round(30 * header.s)
                    height: width
                    smooth: true
                    source: "qrc:/imgs/" + header.tabs[tab.index] + (tab.selected ? "_w.png" : "_b.png")
                }

                MouseArea {
                    anchors.fill: parent
                    onReleased: (mouse) => { if (containsMouse || contains(Qt.point(mouse.x, mouse.y))) header.screen.tabTouched(tab.index) }
                }
                FocusRing {
                    // Inside the tab: the strip's neighbours lie over a ring drawn beyond it.
                    x: 0
                    y: 0
                    width: tab.width
                    height: tab.height
                }
            }
        }

        Rectangle {
            width: parent.width
            height: Native.VelmoraTheme.hairline
            anchors.bottom: parent.bottom
            color: "#DDDDDD"
        }
    }

    Rectangle {
        objectName: "titleStrip"
        y: header.barHeight + header.tabsHeight
        width: header.width
        height: header.stripHeight
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Native.VelmoraTheme.headerGradientStart }
            GradientStop { position: 1; color: Native.VelmoraTheme.headerGradientEnd }
        }

        Image {
            id: arrow
            source: "qrc:/imgs/headerArrow.png"
            width: Math.round(16 * header.s)
            height: width
            smooth: true
            x: Math.round(12 * header.s)
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            objectName: "stripTitle"
            anchors.left: arrow.right
            anchors.leftMargin: Math.round(8 * header.s)
            anchors.right: buttons.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: header.title
            color: Native.VelmoraTheme.textOnAccent
            font.family: Native.VelmoraTheme.mainFont
            font.bold: true
            font.pixelSize: Native.VelmoraTheme.textSize
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: Math.round(6 * header.s)
            anchors.verticalCenter: parent.verticalCenter
            spacing: Math.round(4 * header.s)
        }
    }
}
