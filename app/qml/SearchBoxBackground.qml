import QtQuick
import Velmora.Native as Native

// The search box's three-part background: the ends keep their ratio, the middle stretches between them.
Native.SearchBoxBackground {
    id: background

    Image {
        source: "image://assets/searchField_left"
        width: background.leftWidth
        height: background.height
        smooth: true
    }
    Image {
        source: "image://assets/searchField_middle"
        x: background.leftWidth
        width: background.middleWidth
        height: background.height
        smooth: true
    }
    Image {
        source: "image://assets/searchField_right"
        x: background.rightX
        width: background.rightWidth
        height: background.height
        smooth: true
    }
}
