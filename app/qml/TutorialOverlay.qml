import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The tutorial's paging row of five pages and a transparent sixth, the indicator across the top and the
// close button at the bottom left.
Native.TutorialOverlay {
    id: tutorial

    required property real s

    // The home screen below takes no touch while the tutorial covers it.
    MouseArea {
        anchors.fill: parent
    }

    ListView {
        id: pager
        objectName: "tutorialPager"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        interactive: true
        model: tutorial.pageCount + 1
        delegate: Item {
            required property int index
            width: pager.width
            height: pager.height

            TutorialPage {
                objectName: "tutorialPage" + (index + 1)
                visible: index < tutorial.pageCount
                anchors.fill: parent
                s: tutorial.s
                topText: visible ? tutorial.pages[index].topText : ""
                bottomText: visible ? tutorial.pages[index].bottomText : ""
                screenTexture: visible ? tutorial.pages[index].screenTexture : ""
            }
        }
        onContentXChanged: tutorial.scrolled(contentX - originX, contentWidth - width)
    }

    PageIndicator {
        objectName: "tutorialIndicator"
        count: tutorial.pageCount
        currentIndex: tutorial.currentPage
        opacity: 0.5
        y: 14 * tutorial.s
        anchors.horizontalCenter: parent.horizontalCenter
        delegate: Rectangle {
            required property int index
            width: 12 * tutorial.s
            height: width
            radius: width / 2
            color: index === tutorial.currentPage ? Native.VelmoraTheme.accent : Native.VelmoraTheme.secondaryTextColor
        }
    }

    FormButton {
        objectName: "tutorialClose"
        s: tutorial.s
        text: tutorial.closeText
        width: tutorial.width / 3
        height: Math.round(50 * tutorial.s)
        x: 16 * tutorial.s
        y: tutorial.height - height - 16 * tutorial.s
        // Off the transparent sixth page the overlay is closing anyway.
        visible: pager.contentX - pager.originX < (tutorial.pageCount - 0.5) * pager.width
        onClicked: tutorial.close()
    }
}
