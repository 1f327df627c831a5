import QtQuick
import Velmora.Native as Native

// The header's and footer's horizontal two-colour gradient.
Rectangle {
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Native.VelmoraTheme.headerGradientStart }
        GradientStop { position: 1; color: Native.VelmoraTheme.headerGradientEnd }
    }
}
