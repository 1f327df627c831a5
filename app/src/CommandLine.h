#pragma once

#include <QGeoCoordinate>
#include <QString>
#include <QStringList>
#include <optional>

// The desktop build's options. Phones start without any.
struct CommandLine {
    QString serviceHost;
    QString webHost;
    QString mapsHost;
    QString mapsSiteHost;
    QString analyticsHost;
    QString pushGateway;
    QString graphHost;
    QString dataDir;
    QString device;
    QString language;
    std::optional<QGeoCoordinate> position;
    QString geolocation; // "", "denied", "none" or an NMEA file
    QString tourDir;

    // Parses the arguments; on a bad value or --help it prints to stderr/stdout and gives the exit code.
    static std::optional<int> parse(const QStringList& arguments, CommandLine& out);
};
