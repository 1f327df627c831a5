/*
 * Feeds one latitude and longitude handler from a system source, a recorded NMEA track or a fixed
 * position. The constructor settles the mode and connects the source; startUpdates and stopUpdates
 * then switch the flow on and off. When no source can be made the mode becomes None, and
 * isSupported answers false from then on.
 */
#include "platform/QtGeolocation.h"

#include <QFile>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QNmeaPositionInfoSource>
#include <QTimer>

Q_LOGGING_CATEGORY(lcGeo, "velmora.geolocation")

QtGeolocation::QtGeolocation(Mode mode, QGeoCoordinate fixed, QString nmeaFile)
    : m_mode(mode)
    , m_fixed(fixed)
{
    if (m_mode == Mode::System) {
        m_source = QGeoPositionInfoSource::createDefaultSource(nullptr);
        if (!m_source)
            m_mode = Mode::None;
    } else if (m_mode == Mode::NmeaReplay) {
        m_nmeaFile = std::make_unique<QFile>(nmeaFile);
        if (m_nmeaFile->open(QIODevice::ReadOnly)) {
            // SimulationMode replays the track at the pace of its own timestamps, not as fast as
            // the file can be read.
            auto* nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode);
            nmea->setDevice(m_nmeaFile.get());
            m_source = nmea;
        } else {
            qCWarning(lcGeo) << "cannot read the NMEA track" << nmeaFile << "- running without geolocation";
            m_mode = Mode::None;
        }
    }
    if (m_source) {
        QObject::connect(m_source, &QGeoPositionInfoSource::positionUpdated, m_source,
                         [this](const QGeoPositionInfo& info) {
                             if (m_handler && info.coordinate().isValid())
                                 m_handler(info.coordinate().latitude(), info.coordinate().longitude());
                         });
    }
}

QtGeolocation::~QtGeolocation()
{
    // Deleted before the members go, because the NMEA source still refers to m_nmeaFile.
    delete m_source;
}

bool QtGeolocation::isSupported() const
{
    // Denied still counts as supported; isMuted is what reports the refusal.
    return m_mode != Mode::None;
}

void QtGeolocation::setRequestedUpdateInterval(int ms)
{
    if (m_source)
        m_source->setUpdateInterval(ms);
}

void QtGeolocation::startUpdates()
{
    // Without the m_running check a second start would queue another report of the fixed position.
    if (m_running || m_mode == Mode::Denied || m_mode == Mode::None)
        return;
    m_running = true;
    if (m_source) {
        m_source->startUpdates();
    } else if (m_mode == Mode::Fixed) {
        // A fixed position is reported once, as a real device reports its first fix.
        QTimer::singleShot(0, [this] {
            if (m_running && m_handler)
                m_handler(m_fixed.latitude(), m_fixed.longitude());
        });
    }
}

void QtGeolocation::stopUpdates()
{
    m_running = false;
    if (m_source)
        m_source->stopUpdates();
}
