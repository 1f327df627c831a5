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
        // With the open-now filter on, the way out of an empty result: the closed ones too.
        Rectangle {
            objectName: "showClosedToo"
            visible: overlay.openNowOnly
            // Whole pixels: under the stage's scale a pill at a fractional place shows a seam.
            x: Math.round((parent.width - width) / 2)
            width: Math.round(showClosedLabel.implicitWidth + 48 * overlay.s)
            height: Math.round(40 * overlay.s)
            radius: height / 2
            color: showClosedArea.pressed ? Qt.darker(Native.VelmoraTheme.accent, 1.15) : Native.VelmoraTheme.accent

            Text {
                id: showClosedLabel
                anchors.centerIn: parent
                text: overlay.showClosedTooText
                color: Native.VelmoraTheme.textOnAccent
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.smallTextSize
                font.bold: true
            }
            MouseArea {
                id: showClosedArea
                anchors.fill: parent
                onClicked: overlay.showClosedToo()
            }
            Accessible.role: Accessible.Button
            Accessible.name: showClosedLabel.text
            Accessible.onPressAction: overlay.showClosedToo()
        }
    }

    // While typing: what the text may become; with the box empty: the recent searches. Over the results,
    // on white; a tap searches for the row's text.
    Rectangle {
        objectName: "suggestionPanel"
        visible: overlay.suggestionsVisible || overlay.recentVisible
        y: overlay.listTop
        width: overlay.width
        height: Math.min(panelColumn.height, overlay.listHeight)
        color: Native.VelmoraTheme.rowColor
        clip: true

        // Touches stop here, not on the results under the panel.
        MouseArea { anchors.fill: parent }

        Column {
            id: panelColumn
            width: parent.width

            Text {
                objectName: "recentTitle"
                visible: overlay.recentVisible && !overlay.suggestionsVisible
                x: overlay.gap
                width: parent.width - 2 * overlay.gap
                height: Math.round(32 * overlay.s)
                verticalAlignment: Text.AlignVCenter
                text: overlay.recentSearchesText
                color: Native.VelmoraTheme.secondaryTextColor
                font.family: Native.VelmoraTheme.mainFont
                font.pixelSize: Native.VelmoraTheme.smallTextSize
                font.weight: Font.DemiBold
            }

            Repeater {
                model: overlay.suggestionsVisible ? overlay.suggestions : []
                delegate: Item {
                    id: suggestionRow
                    required property var modelData
                    required property int index
                    objectName: "suggestion" + index
                    width: panelColumn.width
                    height: Math.round(44 * overlay.s)

                    Rectangle {
                        id: suggestionMark
                        x: overlay.gap
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.round(24 * overlay.s)
                        height: width
                        radius: width / 2
                        color: Qt.darker(Native.VelmoraTheme.listBackground, 1.25)

                        Native.ResizableImage {
                            anchors.centerIn: parent
                            texture: "magnifier_white"
                            width: Math.round(13 * overlay.s)
                        }
                    }
                    Text {
                        objectName: "suggestionText"
                        x: suggestionMark.x + suggestionMark.width + overlay.gap
                        width: parent.width - x - overlay.gap
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: suggestionRow.modelData.text
                        color: Native.VelmoraTheme.textColor
                        font.family: Native.VelmoraTheme.mainFont
                        font.pixelSize: Native.VelmoraTheme.textSize
                        font.weight: suggestionRow.modelData.kind === "company" ? Font.DemiBold : Font.Normal
                    }
                    TapHandler { onTapped: overlay.suggestionChosen(suggestionRow.index) }
                    Accessible.role: Accessible.Button
                    Accessible.name: suggestionRow.modelData.text
                    Accessible.onPressAction: overlay.suggestionChosen(suggestionRow.index)
                    Rectangle {
                        y: parent.height - height
                        x: overlay.gap
                        width: parent.width - overlay.gap
                        height: Native.VelmoraTheme.hairline
                        color: Qt.darker(Native.VelmoraTheme.listBackground, 1.08)
                    }
                }
            }

            Repeater {
                model: overlay.recentVisible && !overlay.suggestionsVisible ? overlay.recentSearches : []
                delegate: Item {
                    id: recentRow
                    required property string modelData
                    required property int index
                    objectName: "recent" + index
                    width: panelColumn.width
                    height: Math.round(44 * overlay.s)

                    Native.ResizableImage {
                        id: recentMark
                        x: overlay.gap
                        anchors.verticalCenter: parent.verticalCenter
                        texture: "clock"
                        width: Math.round(24 * overlay.s)
                    }
                    Text {
                        x: recentMark.x + recentMark.width + overlay.gap
                        width: removeRecent.x - x - overlay.gap
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: recentRow.modelData
                        color: Native.VelmoraTheme.textColor
                        font.family: Native.VelmoraTheme.mainFont
                        font.pixelSize: Native.VelmoraTheme.textSize
                    }
                    TapHandler { onTapped: overlay.recentChosen(recentRow.index) }
                    Accessible.role: Accessible.Button
                    Accessible.name: recentRow.modelData
                    Accessible.onPressAction: overlay.recentChosen(recentRow.index)
                    IconButton {
                        id: removeRecent
                        objectName: "removeRecent" + recentRow.index
                        name: overlay.removeRecentText
                        texture: "cross"
                        width: Math.round(18 * overlay.s)
                        x: parent.width - width - overlay.gap - Math.round(3 * overlay.s)
                        anchors.verticalCenter: parent.verticalCenter
                        onTriggered: overlay.recentRemoved(recentRow.index)
                    }
                    Rectangle {
                        y: parent.height - height
                        x: overlay.gap
                        width: parent.width - overlay.gap
                        height: Native.VelmoraTheme.hairline
                        color: Qt.darker(Native.VelmoraTheme.listBackground, 1.08)
                    }
                }
            }
        }
    }

    // White from the top to the search button's bottom, over the rows pulled up under it.
    Rectangle {
        id: controls
        width: overlay.width
        height: searchButton.y + searchButton.height + overlay.gap
        color: Native.VelmoraTheme.rowColor

        FilterSwitch {
            id: jobsSwitch
            objectName: "jobsOnlySwitch"
            s: overlay.s
            x: overlay.gap
            y: overlay.gap
            checked: overlay.jobsOnly
            onToggled: overlay.jobsOnly = checked
            Accessible.role: Accessible.CheckBox
            Accessible.name: overlay.jobOffersOnlyText
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onPressAction: overlay.jobsOnly = !overlay.jobsOnly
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

        FilterSwitch {
            id: openNowSwitch
            objectName: "openNowSwitch"
            s: overlay.s
            x: overlay.gap
            y: jobsSwitch.y + jobsSwitch.height + overlay.gap
            checked: overlay.openNowOnly
            onToggled: overlay.openNowOnly = checked
            Accessible.role: Accessible.CheckBox
            Accessible.name: overlay.openNowOnlyText
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onPressAction: overlay.openNowOnly = !overlay.openNowOnly
        }

        Text {
            objectName: "openNowLabel"
            x: openNowSwitch.x + openNowSwitch.width + overlay.gap
            width: overlay.width - x - overlay.gap
            anchors.verticalCenter: openNowSwitch.verticalCenter
            text: overlay.openNowOnlyText
            color: Native.VelmoraTheme.textColor
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.textSize
            elide: Text.ElideRight

            TapHandler { onTapped: overlay.openNowOnly = !overlay.openNowOnly }
            // Read as the switch's name.
            Accessible.ignored: true
        }

        Button {
            id: searchButton
            objectName: "searchButton"
            x: overlay.gap
            y: openNowSwitch.y + openNowSwitch.height + overlay.gap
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
            height: Native.VelmoraTheme.hairline
            color: Qt.darker(Native.VelmoraTheme.listBackground, 1.1)
        }
    }

    onListPositionRequested: (position) => results.standAt(position)
}
