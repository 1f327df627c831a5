import QtQuick
import Velmora.Native as Native

// Five stars in a row, each `starWidth` wide and `gap` apart; the height follows the stars' pictures.
Native.RatingStars {
    id: stars
    implicitHeight: childrenRect.height
    Accessible.role: Accessible.StaticText
    Accessible.name: Native.AccessibleNames.rated(stars.rating)

    Repeater {
        model: stars.textures

        Native.RatingStar {
            required property string modelData
            required property int index
            texture: modelData
            rating: index + 1
            interactive: stars.allowInteraction
            x: index * (stars.starWidth + stars.gap)
            width: stars.starWidth
            activeFocusOnTab: interactive
            Accessible.role: Accessible.Button
            Accessible.name: Native.AccessibleNames.rate(rating)
            Accessible.onPressAction: rate()

            FocusRing {}
        }
    }
}
