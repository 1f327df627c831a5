#pragma once

#include <QUrl>
#include <functional>

// The photo library and the camera. A chosen or taken picture is reported once, as the address of its
// file (a local file or the platform's content address), to be read and decoded later; a cancel reports
// nothing.
class PhotoSource {
public:
    using Chosen = std::function<void(const QUrl& picture)>;

    virtual ~PhotoSource() = default;
    virtual bool hasCamera() const = 0;
    virtual void browseLibrary(Chosen chosen) = 0;
    // Does nothing on a device without a camera.
    virtual void launchCamera(Chosen chosen) = 0;
};
