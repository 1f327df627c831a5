import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The search under the header: the jobs-only switch with its label and the close cross on one line, the
// search button across the overlay, and the results below on the list's background. The frame makes it
// under the header once its screen builds the overlay: SearchOverlay { owner: frame.screen }
Native.SearchOverlay {
    id: overlay
    objectName: "searchOverlay"

    readonly property real s: overlay.unit
    readonly property real gap: Math.round(10 * s)

    listTop: controls.height

    // Touches stop here: the screen under the overlay does not react to them.
    MouseArea {
        anchors.fill: parent
        onWheel: (wheel) => wheel.accepted = true
        Accessible.ignored: true
    }

    // The list's background, under rows that do not fill it.
    Rectangle {
        y: overlay.listTop
        width: overlay.width
        height: overlay.listHeight
        color: Native.VelmoraTheme.listBackground
    }

    ListView {
        id: results
        objectName: "searchResults"
        y: overlay.listTop
        width: overlay.width
        height: overlay.listHeight
        model: overlay.dataProvider
        reuseItems: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        // On whole pixels, so every row keeps its thin line (as the home list).
        pixelAligned: true
        // The rows pass under the footer, which covers them.
        clip: false

        delegate: MainListItemRenderer {
            required property var modelData
            required property int index
            objectName: "searchResult" + index
            item: modelData
            // The company a tablet's home screen shows beside the results.
            selected: !!overlay.owner && !!overlay.owner.paneCompany && modelData.id == overlay.owner.paneCompany
            onTapped: overlay.resultTapped(index, results.contentY - results.originY)
        }

        // As far as the list reaches now that its rows are laid out.
        function standAt(position) {
            forceLayout()
            contentY = originY + Math.max(0, Math.min(position, contentHeight - height))
        }
    }

    // A search that found nothing says so, where the rows would be.
    Column {
        objectName: "nothingFound"
        visible: overlay.nothingFound
        x: 2 * overlay.gap
        y: overlay.listTop + 4 * overlay.gap
        width: overlay.width - 4 * overlay.gap
        spacing: overlay.gap

        // The white magnifier on a grey disc, for the light ground.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.round(64 * overlay.s)
            height: width
            radius: width / 2
            color: Qt.darker(Native.VelmoraTheme.listBackground, 1.25)

            Native.ResizableImage {
                anchors.centerIn: parent
                texture: "magnifier_white"
                width: Math.round(34 * overlay.s)
            }
        }
        Text {
            width: parent.width
            text: overlay.nothingFoundText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Native.VelmoraTheme.textColor
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.titleSize
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "nothingFoundHint"
            width: parent.width
            text: overlay.nothingFoundHint
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Native.VelmoraTheme.secondaryTextColor
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.smallTextSize
        }
    }

    // White from the top to the search button's bottom, over the rows pulled up under it.
    Rectangle {
        id: controls
        width: overlay.width
        height: searchButton.y + searchButton.height + overlay.gap
        color: Native.VelmoraTheme.rowColor

        Switch {
            id: jobsSwitch
            objectName: "jobsOnlySwitch"
            x: overlay.gap
            y: overlay.gap
            width: Math.round(48 * overlay.s)
            height: Math.round(26 * overlay.s)
            padding: 0
            checked: overlay.jobsOnly
            onToggled: overlay.jobsOnly = checked
            Accessible.role: Accessible.CheckBox
            Accessible.name: overlay.jobOffersOnlyText
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onPressAction: overlay.jobsOnly = !overlay.jobsOnly

            indicator: Rectangle {
                width: jobsSwitch.width
                height: jobsSwitch.height
                radius: height / 2
                color: jobsSwitch.checked ? Native.VelmoraTheme.accent : Native.VelmoraTheme.listBackground
                border.width: jobsSwitch.checked ? 0 : Math.max(1, Math.round(overlay.s))
                border.color: Native.VelmoraTheme.controlBorder
                Behavior on color { ColorAnimation { duration: 150 } }
                FocusRing { target: jobsSwitch }

                Rectangle {
                    readonly property real inset: Math.round(3 * overlay.s)
                    x: jobsSwitch.checked ? parent.width - width - inset : inset
                    y: inset
                    width: parent.height - 2 * inset
                    height: width
                    radius: width / 2
                    color: Native.VelmoraTheme.rowColor
                    border.width: jobsSwitch.checked ? 0 : Math.max(1, Math.round(overlay.s / 2))
                    border.color: Qt.darker(Native.VelmoraTheme.listBackground, 1.25)
                    Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
                }
            }
            contentItem: Item {}
        }

        Text {
            objectName: "jobsOnlyLabel"
            x: jobsSwitch.x + jobsSwitch.width + overlay.gap
            width: closeButton.x - x - overlay.gap
            anchors.verticalCenter: jobsSwitch.verticalCenter
            text: overlay.jobOffersOnlyText
            color: Native.VelmoraTheme.textColor
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.textSize
            elide: Text.ElideRight

            TapHandler { onTapped: overlay.jobsOnly = !overlay.jobsOnly }
            // Read as the switch's name.
            Accessible.ignored: true
        }

        IconButton {
            id: closeButton
            objectName: "searchClose"
            name: Native.AccessibleNames.close
            texture: "cross"
            width: Math.round(24 * overlay.s)
            x: overlay.width - width - overlay.gap
            anchors.verticalCenter: jobsSwitch.verticalCenter
            onTriggered: overlay.closeTapped()
        }

        Button {
            id: searchButton
            objectName: "searchButton"
            x: overlay.gap
            y: jobsSwitch.y + jobsSwitch.height + overlay.gap
            width: overlay.width - 2 * overlay.gap
            height: Math.round(44 * overlay.s)
            text: overlay.searchText
            onClicked: overlay.search()
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: overlay.search()

            background: Rectangle {
                radius: Math.round(6 * overlay.s)
                color: searchButton.down ? Qt.darker(Native.VelmoraTheme.accent, 1.15) : Native.VelmoraTheme.accent
                FocusRing { target: searchButton }
            }
            contentItem: Text {
                text: searchButton.text
                color: Native.VelmoraTheme.textOnAccent
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.textSize
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        // A hairline between the controls and the results.
        Rectangle {
            y: parent.height - height
            width: parent.width
            height: Math.max(1, Math.round(overlay.s))
            color: Qt.darker(Native.VelmoraTheme.listBackground, 1.1)
        }
    }

    onListPositionRequested: (position) => results.standAt(position)
}
