/*
 * Turns the desktop arguments into a filled CommandLine or an exit code. One QCommandLineParser
 * reads the list; help and version are answered first, then hosts, device and position are checked
 * in turn, and the first bad value ends the work. An empty result tells the caller to go on
 * starting, 0 means help or version text was printed, and 2 means an argument was refused. Fields
 * are written while the checks run, so the record is complete only when the result is empty.
 */
#include "CommandLine.h"

#include "data/service/ServiceHosts.h"
#include "platform/DeviceProfile.h"
#include "velmora_settings.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Prints the reason and a hint to stderr but does not end the program, so each caller returns 2
// itself.
void fail(const QString& message)
{
    QTextStream(stderr) << "velmora: " << message << "\nTry 'velmora --help'.\n";
}

} // namespace

std::optional<int> CommandLine::parse(const QStringList& arguments, CommandLine& out)
{
    // Each profile brings its own leading line break, so the list can follow "Device profiles:"
    // directly.
    QString devices;
    for (const DeviceProfile& profile : DeviceProfile::all())
        devices += QStringLiteral("\n  %1: %2").arg(profile.name, profile.description);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Velmora: the companies around you, nearest first.\n"
                       "HOST is HOST[:PORT] or a whole http:// or https:// origin; loopback hosts without a "
                       "scheme are spoken to over plain HTTP.\nDevice profiles:") +
        devices);
    parser.addHelpOption();
    parser.addVersionOption();
    // The options are kept as named objects because the same objects are passed to isSet and value
    // further down.
    const QCommandLineOption service(QStringLiteral("service-host"), QStringLiteral("The service."),
                                     QStringLiteral("HOST"));
    const QCommandLineOption web(QStringLiteral("web-host"), QStringLiteral("Public profile pages."),
                                 QStringLiteral("HOST"));
    const QCommandLineOption maps(QStringLiteral("maps-host"), QStringLiteral("Static-map pictures."),
                                  QStringLiteral("HOST"));
    const QCommandLineOption mapsSite(QStringLiteral("maps-site-host"),
                                      QStringLiteral("The map web site that a company's map pin opens."),
                                      QStringLiteral("HOST"));
    const QCommandLineOption analytics(QStringLiteral("analytics-host"), QStringLiteral("Analytics sink."),
                                       QStringLiteral("HOST"));
    const QCommandLineOption push(QStringLiteral("push-gateway"), QStringLiteral("Push gateway."),
                                  QStringLiteral("HOST"));
    const QCommandLineOption graph(QStringLiteral("graph-host"), QStringLiteral("Facebook Graph host."),
                                   QStringLiteral("HOST"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Where the app keeps its stores (default: the platform's app data folder)."),
        QStringLiteral("DIR"));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Device profile to imitate (see below)."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption language(
        QStringLiteral("language"),
        QStringLiteral("Device language as an ISO 639-1 code (default: the profile's)."),
        QStringLiteral("CODE"));
    const QCommandLineOption position(QStringLiteral("position"), QStringLiteral("A fixed position."),
                                      QStringLiteral("LAT,LON"));
    const QCommandLineOption geolocation(
        QStringLiteral("geolocation"),
        QStringLiteral("'denied' (refused by the user), 'none' (no geolocation) or an NMEA file to replay."),
        QStringLiteral("MODE"));
    const QCommandLineOption tour(QStringLiteral("tour"),
                                  QStringLiteral("Drive the app offscreen, one PNG per step in DIR."),
                                  QStringLiteral("DIR"));
    parser.addOptions(
        {service, web, maps, mapsSite, analytics, push, graph, dataDir, device, language, position, geolocation,
         tour});

    // parse, unlike QCommandLineParser::process, reports an unknown option or a missing value
    // instead of ending the process, which leaves the exit code to the caller.
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        return 2;
    }
    // Answered before the values are checked, so --help together with an unknown --device still
    // prints the help and gives 0.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "velmora " << VELMORA_APP_VERSION << "\n";
        return 0;
    }

    // Pairs each host option with its field, so that all of them go through the same check and
    // error text.
    const std::pair<const QCommandLineOption*, QString*> hosts[] = {
        {&service, &out.serviceHost},     {&web, &out.webHost},      {&maps, &out.mapsHost},
        {&mapsSite, &out.mapsSiteHost},
        {&analytics, &out.analyticsHost}, {&push, &out.pushGateway}, {&graph, &out.graphHost},
    };
    for (const auto& [option, target] : hosts) {
        // A host that was not given leaves its field untouched; applyHosts later passes over empty
        // fields.
        if (!parser.isSet(*option))
            continue;
        *target = parser.value(*option);
        if (!ServiceHosts::isValidHost(*target)) {
            fail(QStringLiteral("--%1: '%2' is not HOST[:PORT] or an http(s) origin")
                     .arg(option->names().front(), *target));
            return 2;
        }
    }
    out.dataDir = parser.value(dataDir);
    out.device = parser.value(device);
    // Without --device the name is empty and passes; a given name has to be one that DeviceProfile
    // knows.
    if (!out.device.isEmpty() && !DeviceProfile::byName(out.device)) {
        fail(QStringLiteral("--device: unknown profile '%1'").arg(out.device));
        return 2;
    }
    out.language = parser.value(language);
    if (parser.isSet(position)) {
        const QStringList parts = parser.value(position).split(QLatin1Char(','));
        bool okLat = false;
        bool okLon = false;
        // Both flags stay false unless there are exactly two parts: "50.08, 14.42" gives 50.08 and
        // 14.42 after trimming, while "50" and "1,2,3" are refused.
        const double lat = parts.size() == 2 ? parts[0].trimmed().toDouble(&okLat) : 0;
        const double lon = parts.size() == 2 ? parts[1].trimmed().toDouble(&okLon) : 0;
        const QGeoCoordinate coordinate(lat, lon);
        // Numbers that parse can still be off the globe: "91,0" fails here because a latitude ends
        // at 90 degrees.
        if (!okLat || !okLon || !coordinate.isValid()) {
            fail(QStringLiteral("--position: '%1' is not LAT,LON in degrees").arg(parser.value(position)));
            return 2;
        }
        out.position = coordinate;
    }
    // Passed on unchecked, since any text besides the two keywords may be a file name.
    out.geolocation = parser.value(geolocation);
#ifndef VELMORA_WITH_TOUR
    // A shipped build has no tour (VELMORA_BUILD_TOUR=OFF).
    if (parser.isSet(tour)) {
        fail(QStringLiteral("--tour: the tour is not built into this app"));
        return 2;
    }
#endif
    out.tourDir = parser.value(tour);
    return std::nullopt;
}
