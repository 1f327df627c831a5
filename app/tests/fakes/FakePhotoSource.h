#pragma once

#include "platform/PhotoSource.h"

// The photo library and camera of a test: a browse or launch is recorded, and the test decides what the
// owner chose (choose) or that the owner cancelled (cancel).
class FakePhotoSource final : public PhotoSource {
public:
    bool camera = true;
    int libraryOpened = 0;
    int cameraLaunched = 0;

    bool hasCamera() const override { return camera; }
    void browseLibrary(Chosen chosen) override
    {
        ++libraryOpened;
        m_pending = std::move(chosen);
    }
    void launchCamera(Chosen chosen) override
    {
        if (!camera)
            return;
        ++cameraLaunched;
        m_pending = std::move(chosen);
    }

    bool pending() const { return bool(m_pending); }
    // The owner chose this file in the library or took it with the camera.
    void choose(const QUrl& picture)
    {
        if (const Chosen chosen = std::exchange(m_pending, nullptr))
            chosen(picture);
    }
    void cancel() { m_pending = nullptr; }

private:
    Chosen m_pending;
};
