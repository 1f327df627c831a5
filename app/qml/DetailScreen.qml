import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The company's column under the header: offer picture and band, logo with opening hours beside name,
// stars, share and description, the map, contacts, social links, news and the end band. Over it the frame
// with the title and back arrow, the follow heart, and the full-screen offer picture on top of it all.
Native.DetailScreen {
    id: root

    readonly property real s: root.scale
    readonly property int margin: Math.round(12 * s)
    readonly property int leftColumnWidth: Math.floor(stageWidth * 2 / 5)
    readonly property int logoSize: leftColumnWidth - 2 * margin
    readonly property int rightColumnWidth: stageWidth - leftColumnWidth - margin
    readonly property int iconSize: Math.round(40 * s)

    // A contact: its icon button and the value beside it; nothing at all without a value.
    component ContactRow: Item {
        id: contact
        property alias texture: icon.texture
        // What pressing the icon does, as a screen reader says it.
        property alias name: icon.name
        property string value
        signal pressed()

        visible: value.length > 0
        width: contacts.width
        height: root.iconSize

        IconButton {
            id: icon
            width: root.iconSize
            onTriggered: contact.pressed()
        }
        Text {
            x: icon.width + root.margin
            width: parent.width - x
            anchors.verticalCenter: icon.verticalCenter
            text: contact.value
            elide: Text.ElideRight
            color: Native.VelmoraTheme.textColor
            font.family: Native.VelmoraTheme.secondaryFont
            font.pixelSize: Native.VelmoraTheme.textSize
        }
    }

    // The share button's look: white bold text on an accent pill, deeper while pressed.
    component PillButton: Button {
        id: pill
        height: Math.round(40 * root.s)
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: pill.clicked()
        font.family: Native.VelmoraTheme.secondaryFont
        font.pixelSize: Native.VelmoraTheme.smallTextSize
        font.bold: true
        contentItem: Text {
            text: pill.text
            font: pill.font
            color: Native.VelmoraTheme.textOnAccent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: height / 2
            color: pill.down ? Native.VelmoraTheme.headerGradientEnd : Native.VelmoraTheme.accent
            FocusRing { target: pill }
        }
    }

    readonly property bool companyShown: status === Native.DetailScreen.Shown
                                         || status === Native.DetailScreen.Stored
    // The offline note's height while it shows; the column starts under it.
    readonly property int noteHeight: offlineText.length > 0 ? Math.round(52 * s) : 0

    Rectangle {
        anchors.fill: parent
        color: Native.VelmoraTheme.listBackground
    }

    Flickable {
        id: flick
        objectName: "detailColumn"
        visible: root.companyShown
        y: root.headerHeight + root.noteHeight
        width: root.stageWidth
        height: root.stageHeight - y
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: root.stageWidth

            OfferImage {
                objectName: "offerImage"
                visible: root.hasOfferPicture
                url: root.offerPictureUrl
                width: root.stageWidth
                height: Math.floor(root.stageWidth * 9 / 16)
                onPlusPressed: root.offerPlusPressed()
            }

            Rectangle {
                objectName: "offerBand"
                visible: root.hasOfferBand
                width: root.stageWidth
                height: offerText.implicitHeight + 2 * root.margin
                color: Native.VelmoraTheme.accent

                Text {
                    id: offerText
                    objectName: "offerText"
                    x: root.margin
                    width: parent.width - 2 * root.margin
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.offerBandText
                    wrapMode: Text.WordWrap
                    color: Native.VelmoraTheme.textOnAccent
                    font.family: Native.VelmoraTheme.secondaryFont
                    font.pixelSize: Native.VelmoraTheme.textSize
                    font.bold: true
                }
            }

            Rectangle {
                objectName: "companyRow"
                width: root.stageWidth
                height: Math.max(leftColumn.height, rightColumn.height) + 2 * root.margin
                color: Native.VelmoraTheme.rowColor

                Column {
                    id: leftColumn
                    x: root.margin
                    y: root.margin
                    width: root.logoSize
                    spacing: root.margin

                    Item {
                        width: root.logoSize
                        height: root.logoSize

                        Native.ResizableImage {
                            width: parent.width
                            texture: "opicka"
                            visible: logo.status !== Image.Ready
                        }
                        Image {
                            id: logo
                            objectName: "logo"
                            anchors.fill: parent
                            source: root.logoUrl
                            sourceSize.width: width
                            fillMode: Image.PreserveAspectCrop
                            smooth: true
                            asynchronous: true
                        }
                        Native.ResizableImage {
                            width: parent.width
                            texture: "circle_huge"
                        }
                    }

                    // Each day's times stand at the right end of its name's line; today's line is marked.
                    Item {
                        visible: root.openingHoursText.length > 0
                        width: root.logoSize
                        height: Math.max(dayNames.implicitHeight, hours.implicitHeight)

                        Rectangle {
                            objectName: "todayMark"
                            visible: root.todayIndex >= 0
                            readonly property real line: dayNames.lineCount > 0
                                                         ? dayNames.contentHeight / dayNames.lineCount : 0
                            x: -Math.round(4 * root.s)
                            width: parent.width - 2 * x
                            y: root.todayIndex * line
                            height: line
                            radius: Math.round(4 * root.s)
                            color: Native.VelmoraTheme.accent
                            opacity: 0.14
                        }

                        Text {
                            id: dayNames
                            objectName: "dayNames"
                            width: parent.width
                            text: root.dayNames
                            color: Native.VelmoraTheme.textColor
                            font.family: Native.VelmoraTheme.secondaryFont
                            font.pixelSize: Native.VelmoraTheme.smallTextSize
                            font.bold: true
                        }
                        Text {
                            id: hours
                            objectName: "openingHours"
                            width: parent.width
                            text: root.openingHoursText
                            horizontalAlignment: Text.AlignRight
                            color: Native.VelmoraTheme.secondaryTextColor
                            font.family: Native.VelmoraTheme.secondaryFont
                            font.pixelSize: Native.VelmoraTheme.smallTextSize
                        }
                    }

                    Text {
                        objectName: "openNow"
                        visible: text.length > 0
                        width: root.logoSize
                        text: root.openNowText
                        wrapMode: Text.WordWrap
                        color: root.openNow ? Native.VelmoraTheme.openColor : Native.VelmoraTheme.closedColor
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Native.VelmoraTheme.smallTextSize
                        font.bold: true
                    }
                }

                Column {
                    id: rightColumn
                    x: root.leftColumnWidth
                    y: root.margin
                    width: root.rightColumnWidth
                    spacing: root.margin

                    Text {
                        objectName: "nameTitle"
                        visible: root.hasOffer
                        width: parent.width
                        text: root.name
                        wrapMode: Text.WordWrap
                        color: Native.VelmoraTheme.textColor
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Native.VelmoraTheme.titleSize
                        font.bold: true
                    }

                    // Without ratings the stars stay to be tapped, and the line under them says so.
                    Column {
                        width: parent.width
                        spacing: Math.round(4 * root.s)

                        RatingStars {
                            objectName: "ratingStars"
                            width: Math.floor(parent.width * 2 / 3)
                            rating: root.score
                            allowInteraction: true
                            opacity: root.noRatingsText.length > 0 ? 0.55 : 1
                        }
                        Text {
                            objectName: "noRatings"
                            visible: text.length > 0
                            width: parent.width
                            text: root.noRatingsText
                            wrapMode: Text.WordWrap
                            color: Native.VelmoraTheme.secondaryTextColor
                            font.family: Native.VelmoraTheme.secondaryFont
                            font.pixelSize: Native.VelmoraTheme.smallTextSize
                            font.italic: true
                        }
                        Text {
                            objectName: "ratingsCount"
                            visible: text.length > 0 && root.noRatingsText.length === 0
                            width: parent.width
                            text: root.ratingsCountText
                            color: Native.VelmoraTheme.secondaryTextColor
                            font.family: Native.VelmoraTheme.secondaryFont
                            font.pixelSize: Native.VelmoraTheme.smallTextSize
                        }
                    }

                    PillButton {
                        objectName: "shareButton"
                        width: Math.floor(parent.width * 2 / 3)
                        text: root.shareText
                        onClicked: root.sharePressed()
                    }

                    Text {
                        objectName: "description"
                        visible: text.length > 0
                        width: parent.width
                        text: root.description
                        wrapMode: Text.WordWrap
                        color: Native.VelmoraTheme.secondaryTextColor
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Native.VelmoraTheme.smallTextSize
                        lineHeight: 1.1
                    }
                }
            }

            Item {
                objectName: "map"
                width: root.stageWidth
                height: root.mapHeight
                clip: true

                Native.ResizableImage {
                    width: parent.width
                    texture: "blurMap"
                    visible: mapPicture.status !== Image.Ready
                }
                Image {
                    id: mapPicture
                    objectName: "mapPicture"
                    anchors.fill: parent
                    source: root.mapUrl
                    fillMode: Image.PreserveAspectCrop
                    smooth: true
                    asynchronous: true
                }
                // Its bottom tip on the map's centre, where the company lies.
                IconButton {
                    objectName: "mapPin"
                    name: Native.AccessibleNames.showOnMap
                    visible: mapPicture.status === Image.Ready
                    texture: "pin"
                    height: root.pinHeight
                    x: (parent.width - width) / 2
                    y: parent.height / 2 - height
                    onTriggered: root.mapPinPressed()
                }
                // Nearly opaque with a soft edge, so the address reads over any map.
                Rectangle {
                    objectName: "addressBox"
                    visible: root.addressText.length > 0
                    x: Math.round(8 * root.s)
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: Math.round(8 * root.s)
                    width: Math.min(address.implicitWidth + 2 * root.margin, parent.width / 2)
                    height: address.implicitHeight + root.margin
                    radius: Math.round(6 * root.s)
                    color: "#F2FFFFFF"
                    border.color: "#22000000"
                    border.width: Native.VelmoraTheme.hairline

                    Text {
                        id: address
                        x: root.margin
                        width: parent.width - 2 * root.margin
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.addressText
                        elide: Text.ElideRight
                        color: Native.VelmoraTheme.textColor
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Native.VelmoraTheme.smallTextSize
                        lineHeight: 1.1
                    }
                }
            }

            Rectangle {
                width: root.stageWidth
                height: contacts.height + (contacts.height > 0 ? 2 * root.margin : 0)
                color: Native.VelmoraTheme.rowColor

                Column {
                    id: contacts
                    objectName: "contacts"
                    x: root.margin
                    y: root.margin
                    width: parent.width - 2 * root.margin
                    spacing: root.margin

                    ContactRow {
                        objectName: "phoneRow"
                        texture: "phone"
                        name: Native.AccessibleNames.call
                        value: root.phone
                        onPressed: root.phonePressed()
                    }
                    ContactRow {
                        objectName: "emailRow"
                        texture: "email"
                        name: Native.AccessibleNames.writeEmail
                        value: root.email
                        onPressed: root.emailPressed()
                    }
                    ContactRow {
                        objectName: "webRow"
                        texture: "home"
                        name: Native.AccessibleNames.openWeb
                        value: root.web
                        onPressed: root.webPressed()
                    }
                }
            }

            Item {
                width: root.stageWidth
                height: social.height + 2 * root.margin

                Row {
                    id: social
                    objectName: "socialButtons"
                    anchors.centerIn: parent
                    spacing: Math.round(36 * root.s)

                    IconButton {
                        objectName: "facebookButton"
                        name: Native.AccessibleNames.openFacebook
                        texture: "facebook"
                        width: Math.round(48 * root.s)
                        opacity: root.facebookLinked ? 1 : 0.5
                        onTriggered: root.facebookPressed()
                    }
                    IconButton {
                        objectName: "instagramButton"
                        name: Native.AccessibleNames.openInstagram
                        texture: "instagram"
                        width: Math.round(48 * root.s)
                        opacity: root.instagramLinked ? 1 : 0.5
                        onTriggered: root.instagramPressed()
                    }
                    IconButton {
                        objectName: "twitterButton"
                        name: Native.AccessibleNames.openTwitter
                        texture: "twitter"
                        width: Math.round(48 * root.s)
                        opacity: root.twitterLinked ? 1 : 0.5
                        onTriggered: root.twitterPressed()
                    }
                }
            }

            Column {
                objectName: "news"
                width: root.stageWidth
                spacing: root.margin

                Rectangle {
                    objectName: "newsHeader"
                    visible: root.news.length > 0
                    width: root.stageWidth
                    height: newsTitle.implicitHeight + root.margin
                    color: Native.VelmoraTheme.accent

                    Text {
                        id: newsTitle
                        x: root.margin
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.newsTitle
                        color: Native.VelmoraTheme.textOnAccent
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Native.VelmoraTheme.textSize
                        font.bold: true
                    }
                }

                Repeater {
                    objectName: "newsEntries"
                    model: root.news

                    Column {
                        id: entry
                        required property var modelData
                        width: root.stageWidth
                        spacing: Math.round(3 * root.s)

                        Text {
                            x: root.margin
                            text: entry.modelData.time
                            color: Native.VelmoraTheme.secondaryTextColor
                            font.family: Native.VelmoraTheme.secondaryFont
                            font.pixelSize: Native.VelmoraTheme.badgeTextSize
                        }
                        Rectangle {
                            width: root.stageWidth
                            height: message.implicitHeight + 2 * root.margin
                            color: Native.VelmoraTheme.rowColor

                            Text {
                                id: message
                                objectName: "newsMessage"
                                x: root.margin
                                width: parent.width - 2 * root.margin
                                anchors.verticalCenter: parent.verticalCenter
                                text: entry.modelData.message
                                wrapMode: Text.WordWrap
                                color: Native.VelmoraTheme.textColor
                                font.family: Native.VelmoraTheme.secondaryFont
                                font.pixelSize: Native.VelmoraTheme.smallTextSize
                            }
                        }
                    }
                }

                // Keeps the last news off the end band.
                Item {
                    width: 1
                    height: 1
                }
            }

            HeaderGradient {
                objectName: "endBand"
                width: root.stageWidth
                height: endContent.height + 2 * root.margin

                Column {
                    id: endContent
                    anchors.centerIn: parent
                    spacing: Math.round(6 * root.s)

                    Native.ResizableImage {
                        anchors.horizontalCenter: parent.horizontalCenter
                        texture: "monkeyPin"
                        height: Math.round(60 * root.s)
                    }
                    Text {
                        objectName: "jobsText"
                        visible: root.jobs
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: root.jobsText
                        color: Native.VelmoraTheme.textOnAccent
                        font.family: Native.VelmoraTheme.secondaryFont
                        font.pixelSize: Native.VelmoraTheme.textSize
                        font.bold: true
                    }
                }
            }
        }
    }

    Column {
        visible: failureMessage.text.length > 0
        x: 2 * root.margin
        width: root.stageWidth - 4 * root.margin
        y: root.headerHeight + (root.stageHeight - root.headerHeight - height) / 2
        spacing: 2 * root.margin

        Native.ResizableImage {
            anchors.horizontalCenter: parent.horizontalCenter
            texture: "monkeyPin"
            height: Math.round(80 * root.s)
            opacity: 0.8
        }
        Text {
            id: failureMessage
            objectName: "failureMessage"
            width: parent.width
            text: root.failureText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Native.VelmoraTheme.secondaryTextColor
            font.family: Native.VelmoraTheme.secondaryFont
            font.pixelSize: Native.VelmoraTheme.textSize
        }
        PillButton {
            objectName: "failureRetry"
            visible: root.canRetry
            // Whole pixels: under the stage's scale a pill at a fractional place shows a seam.
            x: Math.round((parent.width - width) / 2)
            width: Math.round(parent.width * 0.6)
            text: root.retryText
            onClicked: root.retry()
        }
    }

    // The held record without what only the service gives: said under the header, with the retry.
    Rectangle {
        objectName: "offlineNote"
        visible: root.noteHeight > 0
        y: root.headerHeight
        width: root.stageWidth
        height: root.noteHeight
        color: Native.VelmoraTheme.textColor

        Text {
            objectName: "offlineText"
            x: root.margin
            width: parent.width - noteRetry.width - 3 * root.margin
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: root.offlineText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Native.VelmoraTheme.textOnAccent
            font.family: Native.VelmoraTheme.mainFont
            font.pixelSize: Native.VelmoraTheme.smallTextSize
        }
        PillButton {
            id: noteRetry
            objectName: "offlineRetry"
            x: parent.width - width - root.margin
            anchors.verticalCenter: parent.verticalCenter
            height: Math.round(34 * root.s)
            width: Math.round(Math.min(implicitWidth + 2 * root.margin, parent.width * 0.4))
            enabled: !root.retrying
            opacity: enabled ? 1 : 0.6
            text: root.retryText
            onClicked: root.retry()
        }
    }

    ScreenFrame {
        screen: root
        titleRightInset: root.stageWidth - heart.x + 10 * root.s
    }

    IconButton {
        id: heart
        objectName: "followHeart"
        name: root.followed ? Native.AccessibleNames.followed : Native.AccessibleNames.follow
        Accessible.checkable: true
        Accessible.checked: root.followed
        visible: root.companyShown
        texture: root.followed ? "heart_full" : "heart_empty"
        width: Math.round(34 * root.s)
        x: root.stageWidth - width - 14 * root.s
        y: root.headerOffset + (root.headerHeight - root.headerOffset - height) / 2
        onTriggered: root.heartPressed()
    }

    // Made with the offer picture, hidden until its plus button opens it.
    Loader {
        id: fullScreen
        // The whole stage, also from a tablet's pane beside the list (the pane ends at the stage's right).
        x: -root.besideWidth
        active: root.hasOfferPicture
        sourceComponent: FullScreenImageDisplay {
            objectName: "fullScreenImage"
            offerUrl: root.offerPictureUrl
            closeButtonY: root.headerOffset
            onVisibleChanged: root.fullScreenImageShown = visible
        }
    }

    onFullScreenImageRequested: {
        if (fullScreen.item)
            fullScreen.item.open()
    }
    onFullScreenImageCloseRequested: {
        if (fullScreen.item)
            fullScreen.item.close()
    }
}
