import QtQuick
import Velmora.Native as Native

// The placeholder until the picture has loaded; then a white area with the picture cut to 16:9 on it and
// the plus button in the picture's lower right corner, where it hides nothing of the offer.
Native.OfferImage {
    id: offer

    Native.ResizableImage {
        objectName: "offerPlaceholder"
        visible: offer.url.length > 0 && !offer.loaded
        texture: "blurOffer"
        width: offer.width
    }

    Rectangle {
        visible: offer.loaded
        width: offer.width
        height: offer.height
        color: "#FFFFFF"
    }

    // Only the rows the cut keeps show; below them the white area stays.
    Item {
        visible: offer.loaded
        width: offer.width
        height: offer.shownPictureHeight
        clip: true

        Image {
            id: picture
            objectName: "offerPicture"
            width: offer.width
            height: offer.scaledPictureHeight
            source: offer.url
            smooth: true
            mipmap: true
            asynchronous: true
            onStatusChanged: {
                if (status === Image.Ready)
                    offer.pictureLoaded(sourceSize)
                else if (status === Image.Error)
                    offer.pictureFailed(source)
            }
        }
    }

    IconButton {
        objectName: "offerPlus"
        name: Native.AccessibleNames.enlargePicture
        visible: offer.loaded
        texture: "plusCircle"
        opacity: offer.plusOpacity
        width: offer.plusSize
        x: offer.width - width - offer.plusMargin
        y: Math.min(offer.cutPictureHeight, offer.height) - height - offer.plusMargin
        onTriggered: offer.pressPlus()
    }
}
