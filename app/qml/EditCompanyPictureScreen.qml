import QtQuick
import Velmora.Native as Native

// The pick buttons, the chosen photo with the square crop window that the owner drags over it, and Save.
Native.EditCompanyPictureScreen {
    id: root

    readonly property real s: root.scale

    previewWidth: page.contentWidth

    EditorPage {
        id: page
        screen: root

        PicturePickButtons {
            screen: root
        }
        Item {
            width: page.contentWidth
            height: root.hasPicture ? root.previewHeight : 0
            visible: root.hasPicture

            Native.PictureView {
                width: root.previewWidth
                height: root.previewHeight
                image: root.picture
            }
            // The window over the picture, with a dimming mask before and after it along the longer axis;
            // dragging the content slides the window over the picture.
            Flickable {
                id: scroller

                readonly property int side: root.windowSide
                readonly property real leading: root.portrait ? height - side : width - side

                objectName: "logoScroller"
                width: root.previewWidth
                height: root.previewHeight
                interactive: root.overlayEnabled
                contentWidth: root.portrait ? width : 2 * width - side
                contentHeight: root.portrait ? 2 * height - side : height
                // The window starts over the first square once the content has its size.
                onContentWidthChanged: contentX = root.initialScroll.x
                onContentHeightChanged: contentY = root.initialScroll.y
                flickableDirection: root.portrait ? Flickable.VerticalFlick : Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                onContentXChanged: root.cropScroll = Qt.point(contentX, contentY)
                onContentYChanged: root.cropScroll = Qt.point(contentX, contentY)

                Grid {
                    columns: root.portrait ? 1 : 3

                    Rectangle {
                        objectName: "selectQuad2"
                        width: root.portrait ? scroller.side : scroller.leading
                        height: root.portrait ? scroller.leading : scroller.side
                        color: "white"
                        opacity: 0.7
                    }
                    Image {
                        objectName: "cropWindow"
                        width: scroller.side
                        height: scroller.side
                        source: "image://assets/circle_huge"
                        opacity: 0.7
                    }
                    Rectangle {
                        width: root.portrait ? scroller.side : scroller.leading
                        height: root.portrait ? scroller.leading : scroller.side
                        color: "white"
                        opacity: 0.7
                    }
                }
            }
        }
        EditorButton {
            objectName: "saveButton"
            s: root.s
            enabled: root.saveEnabled
            text: root.texts.save
            onClicked: root.saveInfo()
        }
    }

    ScreenFrame {
        screen: root
    }
}
