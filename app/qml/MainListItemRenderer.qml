import QtQuick
import Velmora.Native as Native

// A company row, 100 × s high: logo in its round frame, name, stars, distance and the offer line, with
// the arrow at the right end. The list shows through the thin gap under the white background.
Native.MainListItemRenderer {
    id: row

    readonly property real s: displayScale
    // The company the pane beside the list shows (two-pane tablets).
    property bool selected: false
    readonly property int line: Native.VelmoraTheme.hairline
    // Whole pixels, as the frame image has them, so the picture cannot show past the frame.
    readonly property int logoSize: Math.floor(rowHeight - 20 * s)
    readonly property real textLeft: logo.x + logoSize + 12 * s
    readonly property real textRight: arrow.x - 10 * s

    width: ListView.view ? ListView.view.width : implicitWidth
    height: rowHeight
    activeFocusOnTab: true
    objectName: "listRow"
    Accessible.role: Accessible.Button
    Accessible.name: Native.AccessibleNames.companyRow(row.name, row.distanceText,
                                                      row.noRatingsText.length > 0 ? 0 : row.rating, row.offerText)
    Accessible.onPressAction: row.tapped()

    Rectangle {
        id: background
        width: row.width
        height: row.height - row.line
        color: Native.VelmoraTheme.rowColor
    }

    Item {
        id: logo
        x: Math.round(10 * row.s)
        y: Math.round((background.height - row.logoSize) / 2)
        width: row.logoSize
        height: row.logoSize

        Native.ResizableImage {
            width: parent.width
            texture: "opicka"
            visible: picture.status !== Image.Ready
        }
        Image {
            id: picture
            objectName: "logoPicture"
            anchors.fill: parent
            source: row.logoUrl
            sourceSize.width: width
            fillMode: Image.PreserveAspectFit
            smooth: true
            asynchronous: true
        }
        Native.ResizableImage {
            width: parent.width
            texture: "circle"
        }
    }

    Text {
        id: name
        x: row.textLeft
        y: 9 * row.s
        width: row.textRight - x
        text: row.name
        color: Native.VelmoraTheme.textColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.textSize
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    RatingStars {
        id: stars
        x: row.textLeft
        y: name.y + name.height + 1 * row.s
        width: 84 * row.s
        rating: row.rating
        visible: row.noRatingsText.length === 0
    }
    Text {
        id: ratingsCount
        objectName: "ratingsCount"
        visible: stars.visible && text.length > 0
        x: stars.x + stars.width + 4 * row.s
        anchors.verticalCenter: stars.verticalCenter
        text: row.ratingsCountText
        color: Native.VelmoraTheme.secondaryTextColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.badgeTextSize
    }
    Text {
        objectName: "noRatings"
        visible: !stars.visible
        x: row.textLeft
        width: row.textRight - distance.contentWidth - 8 * row.s - x
        anchors.verticalCenter: stars.verticalCenter
        text: row.noRatingsText
        color: Native.VelmoraTheme.secondaryTextColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.badgeTextSize
        font.italic: true
        elide: Text.ElideRight
    }

    Text {
        id: distance
        anchors.right: background.right
        anchors.rightMargin: background.width - row.textRight
        anchors.verticalCenter: stars.verticalCenter
        // From the end of the stars' count (or of the note in their place) to the arrow.
        width: row.textRight - (ratingsCount.visible ? ratingsCount.x + ratingsCount.contentWidth
                                                     : stars.x + stars.width) - 8 * row.s
        text: row.distanceText
        color: Native.VelmoraTheme.accent
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.smallTextSize
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignRight
        // A hidden company's longer text gets smaller rather than cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: Math.round(11 * row.s)
        elide: Text.ElideRight
    }

    Text {
        id: offer
        x: row.textLeft
        // Under the stars' line, whose distance and count stand taller than the stars with larger text.
        y: Math.max(stars.y + stars.height + 3 * row.s, distance.y + distance.height,
                    ratingsCount.visible ? ratingsCount.y + ratingsCount.height : 0)
        width: row.textRight - x
        height: background.height - y - 5 * row.s
        text: row.offerText
        color: Native.VelmoraTheme.secondaryTextColor
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Native.VelmoraTheme.smallTextSize
        lineHeight: 0.95
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
        clip: true
    }

    Native.ResizableImage {
        id: arrow
        x: row.width - width - 10 * row.s
        anchors.verticalCenter: background.verticalCenter
        width: 30 * row.s
        texture: "arrow_white"
    }

    // The pressed (or selected) row's tint lies over everything, the logo frame's white corners too.
    Rectangle {
        objectName: "pressedTint"
        visible: tap.pressed || row.selected
        width: background.width
        height: background.height
        color: "#1A00A8D9"
    }

    FocusRing {
        // Inside the row: the list clips what lies beyond it.
        x: 0
        y: 0
        width: background.width
        height: background.height
    }

    TapHandler {
        id: tap
        // A finger that travelled (a pull on the list that the list let go of while it reloaded) is no tap.
        onTapped: (eventPoint) => {
            const dx = eventPoint.scenePosition.x - eventPoint.scenePressPosition.x
            const dy = eventPoint.scenePosition.y - eventPoint.scenePressPosition.y
            if (Math.sqrt(dx * dx + dy * dy) <= Qt.styleHints.startDragDistance)
                row.tapped()
        }
    }
}
