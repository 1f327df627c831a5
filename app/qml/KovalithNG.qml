import QtQuick
import QtQuick.Window
import Velmora
import Velmora.Native as Native

// The native stage: the phone's stage in a desktop window: drawn at the device's resolution, scaled to fit the monitor.
Window {
    id: window
    visible: true
    title: "Velmora"
    color: "black"
    width: Math.round(stageWidth * windowScale)
    height: Math.round((stageHeight + deviceBars.above) * windowScale)

    // What held the keys and went (the photo library's dialog, a button of the screen that hid) leaves them
    // with the window or the navigator, which pass them to no screen: the shown screen takes them back, so
    // its back key keeps working.
    onActiveFocusItemChanged: {
        if ((activeFocusItem === contentItem || activeFocusItem === navigator) && navigator.current)
            navigator.current.forceActiveFocus()
    }

    // The device's screen: the stage and the system's bars as the device draws them.
    Item {
        id: deviceScreen
        width: stageWidth
        height: stageHeight + deviceBars.above
        transform: Scale { xScale: window.width / stageWidth; yScale: window.height / deviceScreen.height }

    Item {
        id: stage
        objectName: "stage"
        y: deviceBars.above
        width: stageWidth
        height: stageHeight
        clip: true

        // Scaled to the stage's width and standing on its bottom edge, until Main shows its first screen.
        // Main is made in the same frame here, so the picture is not even read then.
        Image {
            id: launch
            anchors.bottom: parent.bottom
            width: parent.width
            fillMode: Image.PreserveAspectFit
            smooth: true
            source: main.currentScreen.length > 0 ? "" : launchPicture

            // Under the wordmark, where the picture leaves its place (584 of its 800 rows), in the
            // interface language.
            Text {
                visible: launch.status === Image.Ready
                width: parent.width
                y: launch.paintedHeight * 584 / 800 - height * 0.78
                horizontalAlignment: Text.AlignHCenter
                text: launchTagline
                color: "#D9FFFFFF"
                font.family: "DejaVu Sans"
                font.pixelSize: Math.round(launch.paintedHeight * 22 / 800)
            }
        }

        Native.Main {
            id: main
            objectName: "main"
            anchors.fill: parent

            // The screen stack: the shown screen and, while a slide runs, the one it replaces. Plain items
            // and animators, so no control library is loaded for it.
            FocusScope {
                id: navigator
                objectName: "navigator"
                anchors.fill: parent
                // The shown screen takes the keys, so the device back key (Escape on the desktop) reaches it.
                focus: true

                property Item current: null
                property Item leaving: null
                readonly property bool busy: slide.running

                function dropLeaving() {
                    if (leaving) {
                        leaving.destroy()
                        leaving = null
                    }
                }

                // Builds the screen of `view` and slides it in from the right (from the left going back),
                // or shows it at once; gives the new screen. A screen asked for while a slide runs (a push
                // notification's company, a second tap) comes at once: the animators run on the render
                // thread, and a slide ended early and started again in one go never moves.
                function show(view, back, animated) {
                    const interrupted = slide.running
                    if (interrupted)
                        slide.stop()
                    dropLeaving()
                    const component = Qt.createComponent(view)
                    if (component.status !== Component.Ready) {
                        console.warn("cannot build the screen", view, component.errorString())
                        return null
                    }
                    const slides = animated && current !== null && !interrupted
                    const next = component.createObject(navigator, { x: slides ? (back ? -width : width) : 0 })
                    next.width = Qt.binding(() => navigator.width)
                    next.height = Qt.binding(() => navigator.height)
                    next.focus = true
                    leaving = current
                    current = next
                    if (slides) {
                        enter.target = next
                        enter.from = next.x
                        exit.target = leaving
                        exit.to = back ? width : -width
                        slide.start()
                    } else {
                        dropLeaving()
                    }
                    return next
                }

                ParallelAnimation {
                    id: slide
                    XAnimator { id: enter; to: 0; duration: 300; easing.type: Easing.OutCubic }
                    XAnimator { id: exit; from: 0; duration: 300; easing.type: Easing.OutCubic }
                    onStopped: navigator.dropLeaving()
                }
            }

            onNavigate: (view, back, animated) => main.screenCreated(navigator.show(view, back, animated))
        }

        AlertView {
            anchors.fill: parent
            veilsWaiting: !main.starting
        }
    }

    DeviceBars {
        anchors.fill: parent
        visible: deviceBars.drawn
        statusBarHeight: deviceBars.iOS ? deviceBars.top : deviceBars.above
        overStage: deviceBars.iOS
        homeIndicatorHeight: deviceBars.bottom
        point: deviceBars.point
    }
    }
}
