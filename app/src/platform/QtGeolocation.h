#pragma once

#include "platform/Geolocation.h"

#include <QGeoCoordinate>
#include <QString>

#include <memory>

class QGeoPositionInfoSource;
class QFile;

// Geolocation over QtPositioning. The desktop build also imitates a device: a fixed position, a refused
// permission, no geolocation at all, or a recorded NMEA track.
class QtGeolocation final : public Geolocation {
public:
    enum class Mode { System, Fixed, Denied, None, NmeaReplay };

    // `fixed` is used in Fixed mode, `nmeaFile` in NmeaReplay mode.
    QtGeolocation(Mode mode, QGeoCoordinate fixed = {}, QString nmeaFile = {});
    ~QtGeolocation() override;

    bool isSupported() const override;
    bool isMuted() const override { return m_mode == Mode::Denied; }
    void setRequestedUpdateInterval(int ms) override;
    void setUpdateHandler(UpdateHandler handler) override { m_handler = std::move(handler); }
    void startUpdates() override;
    void stopUpdates() override;

private:
    Mode m_mode;
    QGeoCoordinate m_fixed;
    std::unique_ptr<QFile> m_nmeaFile;
    QGeoPositionInfoSource* m_source = nullptr;
    UpdateHandler m_handler;
    bool m_running = false;
};
