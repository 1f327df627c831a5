import QtQuick
import QtQuick.Controls
import Velmora.Native as Native

// The tutorial's paging row of five pages and a transparent sixth, the indicator across the top and the
// close button at the bottom left.
Native.TutorialOverlay {
    id: tutorial

    required property real s
    // Tab stays on the tutorial while it covers the home screen.
    readonly property bool keyboardModal: true

    // The home screen below takes no touch while the tutorial covers it.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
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
            id: slot
            required property int index
            width: pager.width
            height: pager.height
            // A page reads as its two texts; swiping onto the empty last one closes the tutorial.
            Accessible.role: Accessible.StaticText
            Accessible.name: slot.index < tutorial.pageCount
                             ? tutorial.pages[slot.index].topText + "\n" + tutorial.pages[slot.index].bottomText
                             : tutorial.closeText

            // The sixth page is the empty one.
            Loader {
                active: slot.index < tutorial.pageCount
                anchors.fill: parent
                sourceComponent: TutorialPage {
                    objectName: "tutorialPage" + (slot.index + 1)
                    s: tutorial.s
                    topText: tutorial.pages[slot.index].topText
                    bottomText: tutorial.pages[slot.index].bottomText
                    screenTexture: tutorial.pages[slot.index].screenTexture
                }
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
        spacing: 10 * tutorial.s
        delegate: Rectangle {
            required property int index
            implicitWidth: 12 * tutorial.s
            implicitHeight: implicitWidth
            radius: implicitWidth / 2
            color: index === tutorial.currentPage ? Native.VelmoraTheme.accent : Native.VelmoraTheme.secondaryTextColor
        }
    }

    EditorButton {
        form: true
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
