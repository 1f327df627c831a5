import QtQuick
import Velmora.Native as Native

// The header's search box. Closed: the magnifier alone. Focused: it widens to a third of the stage over
// its background. The typed text stays readable on the background, also after the input lets go of the
// focus.
Native.SearchBox {
    id: box

    width: box.closedWidth
    x: box.closedX

    onOpeningRequested: {
        closing.stop()
        opening.restart()
    }
    onClosingRequested: {
        opening.stop()
        closing.restart()
    }
    onInputReleaseRequested: input.focus = false

    SearchBoxBackground {
        id: background
        objectName: "background"
        width: box.width
        height: box.height
        opacity: 0
    }

    Native.ResizableImage {
        id: magnifier
        objectName: "magnifier"
        texture: "magnifier_white"
        width: box.magnifierSize
        x: box.magnifierX
        y: (box.height - box.magnifierSize) / 2
    }

    TextInput {
        id: input
        objectName: "input"
        width: box.width
        height: box.height
        leftPadding: box.height * 0.45
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        opacity: background.opacity > 0 ? 1 : 0
        color: Native.VelmoraTheme.textColor
        selectionColor: Native.VelmoraTheme.accent
        font.family: Native.VelmoraTheme.mainFont
        font.pixelSize: Math.round(box.height * 0.5)
        // Room for the clear button while it shows.
        rightPadding: box.clearable ? box.height : box.height * 0.45
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        // Clear until it has the focus, which opens the box: Tab reaches it closed too.
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: Native.AccessibleNames.search
        Accessible.searchEdit: true
        text: box.searchString
        onTextEdited: box.searchString = text
        onActiveFocusChanged: box.inputFocusChanged(activeFocus)
        onAccepted: box.returnPressed()
    }

    Text {
        objectName: "placeholder"
        visible: input.opacity > 0 && input.text.length === 0
        x: input.leftPadding
        width: box.width - x - box.height * 0.3
        height: box.height
        verticalAlignment: Text.AlignVCenter
        text: box.placeholderText
        elide: Text.ElideRight
        color: Native.VelmoraTheme.secondaryTextColor
        font: input.font
    }

    FocusRing {
        target: box
        focused: input.activeFocus
    }

    // Empties the box and keeps it open for the next word.
    IconButton {
        objectName: "clearButton"
        name: Native.AccessibleNames.clearSearch
        visible: input.opacity > 0 && box.clearable
        texture: "cross"
        width: Math.round(box.height * 0.42)
        x: box.width - width - (box.height - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        onTriggered: {
            box.searchString = ""
            input.forceActiveFocus()
        }
    }

    ParallelAnimation {
        id: opening
        NumberAnimation { target: box; property: "width"; to: box.openWidth; duration: 400; easing.type: Easing.InOutQuad }
        NumberAnimation { target: box; property: "x"; to: box.openX; duration: 400; easing.type: Easing.InOutQuad }
        NumberAnimation { target: background; property: "opacity"; to: 0.8; duration: 400; easing.type: Easing.InOutQuad }
        NumberAnimation { target: magnifier; property: "opacity"; to: 0; duration: 400; easing.type: Easing.InOutQuad }
        onFinished: box.openingFinished()
    }

    ParallelAnimation {
        id: closing
        NumberAnimation { target: box; property: "width"; to: box.closedWidth; duration: 400; easing.type: Easing.OutBounce }
        NumberAnimation { target: box; property: "x"; to: box.closedX; duration: 400; easing.type: Easing.OutBounce }
        NumberAnimation { target: background; property: "opacity"; to: 0; duration: 300; easing.type: Easing.OutBounce }
        NumberAnimation { target: magnifier; property: "opacity"; to: 1; duration: 300; easing.type: Easing.OutBounce }
    }
}
