import QtQuick
import QtWebEngine

// The map page's web view on the desktop: a Qt WebEngine view, which draws inside the scaled phone stage
// like any other item (QtWebView's desktop wrapper places its view in window coordinates and so shows the
// page at the wrong size under the stage's scale). Phone builds use the platform's native web view.
WebEngineView {
    // The page moves to another address (a tap on a company pin).
    signal locationChanging(url location)

    visible: false
    onLoadingChanged: (loadingInfo) => {
        if (loadingInfo.status === WebEngineView.LoadStartedStatus)
            locationChanging(loadingInfo.url)
    }
}
