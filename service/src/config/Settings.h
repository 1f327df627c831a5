#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ConfigFile;

// The service's settings: each a command-line flag, over an environment variable, over a line of the
// configuration file (docs/service.md lists them). Defaults match the app's build-time defaults.
struct Settings {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 8080;
    std::string db;
    std::string dbPassfile; // libpq's password file for a PostgreSQL --db
    std::string accessLog;
    std::string logFile; // the service's own messages; empty: the standard error
    bool logJson = false; // both logs as one JSON object a line
    // The listener of /metrics, apart from the public one; empty host: no metrics.
    std::string metricsHost;
    std::uint16_t metricsPort = 0;
    unsigned threads = 0;       // 0: one per CPU this process may run on
    unsigned pageCacheMiB = 64; // the database page cache of all threads together
    unsigned mmapMiB = 0;       // how much of the database file reads may map instead of copying
    unsigned dbConnections = 0; // PostgreSQL connections of this instance; 0: one per thread and one more
    std::string ratingToken = "vlm";
    std::string analyticsToken = "5f3c9a1e7b2d4c6e8a0f1b3d5c7e9a2b";
    std::string publicUrl; // e.g. "https://velmora.example"; empty: http:// and the request's Host
    std::string tileUrl;   // Leaflet tile template; empty: the map page draws pins on a plain ground
    std::string tileAttribution;
    std::string hoursTimeZone = "Europe/Prague"; // the zone of the companies' opening hours
    std::string outbox;                          // folder of .eml files; empty: "outbox" beside the database
#ifdef VELMORA_LEAFLET_DIR
    std::string leafletDir = VELMORA_LEAFLET_DIR;
#else
    std::string leafletDir;
#endif
    std::string mailFrom = "Velmora <no-reply@velmora.app>";
    // Mail delivery: empty keeps every mail in the outbox for someone else to pick up. The account comes
    // from the environment only (VELMORA_SMTP_USER, VELMORA_SMTP_PASSWORD), never from the command line.
    std::string smtpUrl; // smtp://host:port or smtps://host:port
    std::string smtpUser;
    std::string smtpPassword;
    std::string smtpPasswordFile;                    // read into smtpPassword when given
    std::chrono::milliseconds smtpFirstRetry{30000}; // doubles after each failure, up to 30 minutes
    // Facebook login: the Graph host that checks access tokens, and our application there. The secret
    // comes from the environment only (VELMORA_FACEBOOK_APP_SECRET).
    std::string graphHost = "graph.facebook.com";
    std::string facebookAppId = "1047293105628841"; // the app's build-time default
    std::string facebookAppSecret;
    std::string facebookAppSecretFile; // read into facebookAppSecret when given
    bool trustForwardedFor = false;
    // Login tokens end when unused this long, and at this age whatever their use.
    unsigned tokenIdleDays = 30;
    unsigned tokenLifetimeDays = 180;
    // Bytes of all request bodies being read at once; a request past it is asked to come back.
    unsigned bodyBudgetMiB = 256;
    // A body has its grace, then must come at the least rate (bytes a second) on average, or it is cut.
    std::chrono::seconds bodyGrace{10};
    unsigned minBodyRate = 8 * 1024;
    unsigned replyCacheMiB = 64;
    unsigned searchCacheMiB = 32;
    // PostgreSQL: the listed companies' reply values each instance keeps (0: none, every row is read).
    unsigned rowCacheMiB = 192;
    unsigned connectionsPerAddress = 256;
    // Threads that decode uploaded pictures; as many more saves may wait for them.
    unsigned pictureThreads = 2;
    // Expired tokens, delivered pushes and pictures no company names are removed this long after, in a
    // sweep at the start and every `sweepEvery` (none when it is 0: the tests sweep when they ask).
    unsigned retentionDays = 30;
    std::chrono::seconds sweepEvery{3600};

    // Push delivery. The broker for desktop devices (empty: none), its service user, and that user's
    // password from VELMORA_PUSH_BROKER_PASSWORD or a file: never a flag, which any local user can read.
    std::string pushBrokerHost;
    std::uint16_t pushBrokerPort = 1883;
    std::string pushBrokerUser = "velmora-service";
    std::string pushBrokerPasswordFile;
    // The MQTT client id, one per instance: the broker ends the older session of an id that connects
    // again. Empty: made from the host name and the listen address.
    std::string pushClientId;
    // Android devices through FCM: the service account's key file (empty: none) and the API's address.
    std::string fcmCredentialsFile;
    std::string fcmUrl = "https://fcm.googleapis.com";
    // iOS devices through APNs: the team's .p8 signing key (empty: none), its ids and the app's topic.
    std::string apnsKeyFile;
    std::string apnsKeyId;
    std::string apnsTeamId;
    std::string apnsTopic = "app.velmora";
    std::string apnsUrl = "https://api.push.apple.com";

    std::string configFile; // the configuration file that was read, if any
    bool noMigrate = false; // serve: an older schema is refused, not migrated

    // Reads `args` (the words after the command) over the environment, over the configuration file that
    // `--config` or VELMORA_CONFIG names, over systemd's credentials; `positional` receives the rest.
    static std::optional<Settings> parse(const std::vector<std::string>& args,
                                         std::vector<std::string>& positional, std::string& error);
    // Sets each of the file's entries through the flag of its name; one "PATH:LINE: why" per entry
    // that names no setting or holds a bad value, and per line that is no entry.
    std::vector<std::string> apply(const ConfigFile& file);
    static std::string help();
    // Every setting as a commented line of a configuration file, with its help and its variable.
    static std::string sample();
    std::string outboxDir() const;
    // The broker password (see above); nothing with `error` set when the file cannot be read.
    std::optional<std::string> pushBrokerPassword(std::string& error) const;
    // `threads`, or the CPUs of the process's affinity mask (a container or taskset gives fewer than the
    // machine has).
    unsigned workerThreads() const;
};
