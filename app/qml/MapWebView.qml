import QtQuick
import QtWebEngine

// The map page's web view on the desktop: a Qt WebEngine view, which draws inside the scaled phone stage
// like any other item (QtWebView's desktop wrapper places its view in window coordinates and so shows the
// page at the wrong size under the stage's scale). Phone builds use the platform's native web view.
WebEngineView {
    // The page moves to another address (a tap on a company pin).
    signal locationChanging(url location)
    // A load ended: the page came, or it could not be had (no connection, no answer, an error status).
    signal pageLoaded(url location, bool loaded)
    // The address changed, also without a load (the map page noting where the user moved its view).
    signal addressChanged(url location)

    visible: false
    // The frame says in the interface language that the map is missing; the engine's own page would not.
    settings.errorPageEnabled: false
    onUrlChanged: addressChanged(url)
    onLoadingChanged: (loadingInfo) => {
        if (loadingInfo.status === WebEngineView.LoadStartedStatus)
            locationChanging(loadingInfo.url)
        else if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
            pageLoaded(loadingInfo.url, true)
        // -3 is the engine's "aborted": a load replaced by the next one, which reports for itself.
        else if (loadingInfo.status === WebEngineView.LoadFailedStatus && loadingInfo.errorCode !== -3)
            pageLoaded(loadingInfo.url, false)
    }
}
