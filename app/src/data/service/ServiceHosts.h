#pragma once

#include <QString>

// Where the app's peers live, as origins ("https://host:port", no trailing slash). They start from the
// build-time settings; the desktop command line may replace each.
class ServiceHosts {
public:
    // "host", "host:port" or a whole "http://" / "https://" origin. A loopback host (127.0.0.1, localhost,
    // ::1) given without a scheme is spoken to over plain HTTP; any other over `defaultScheme`.
    static QString originOf(const QString& host, const QString& defaultScheme);
    static bool isValidHost(const QString& host);

    static QString service();
    static QString web();
    static QString maps();
    static QString mapsSite();
    static QString analytics();
    static QString pushGateway();
    static QString graph();

    static void setService(const QString& host);
    static void setWeb(const QString& host);
    static void setMaps(const QString& host);
    static void setMapsSite(const QString& host);
    static void setAnalytics(const QString& host);
    static void setPushGateway(const QString& host);
    static void setGraph(const QString& host);

    // Back to the build-time settings.
    static void reset();
};
