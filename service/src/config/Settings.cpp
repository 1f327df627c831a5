/*
 * Builds the service's settings from one table of options, where a row joins a flag, its
 * environment variable, its help text and the function that checks and stores a value.
 * Settings::parse lays the sources over one another, later ones winning: systemd credentials, the
 * configuration file, the environment, then the flags. Two secret files are read last, when it is
 * settled which files are named. The help text and the sample file are printed from the same
 * table, so a new row shows up in both. The remaining methods work out on demand what the settings
 * leave open.
 */
#include "config/Settings.h"

#include "config/ConfigFile.h"
#include "hours/TimeZone.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <string_view>
#include <thread>

namespace {

// One row of the table. `set` returns false for a bad value, but several setters store before they
// check, so a Settings object that met a bad value must be thrown away, as parse() does.
struct Option {
    const char* flag;
    const char* env;
    const char* help;
    std::function<bool(Settings&, const std::string&)> set;
    // The systemd credential (LoadCredential=) this file setting takes when nothing else names a file.
    const char* credential = nullptr;
    // A switch: alone on the command line it means 1 (`--no-migrate`); `--no-migrate=0` turns it off.
    bool alone = false;
};

// The whole text must be a decimal number: `8080x` stops at the x and is refused, as are an empty
// text, a sign and 70000. Port 0 passes. `port` is written only on success, which the
// --push-broker setter relies on for its default.
bool parsePort(const std::string& text, std::uint16_t& port)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// HOST:PORT, an IPv6 host in brackets.
bool parseAddress(const std::string& text, std::string& host, std::uint16_t& port)
{
    // Searching from the end leaves the colons of an IPv6 host alone: `[::1]:8080` splits into
    // `[::1]` and `8080`, and the host is kept as `::1`.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    return parsePort(text.substr(colon + 1), port);
}

// Both bounds are allowed values. A number too large for unsigned is reported by from_chars as an
// error, so it cannot wrap into the range, and `out` keeps its old value on failure.
bool parseCount(const std::string& text, unsigned least, unsigned most, unsigned& out)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return false;
    out = value;
    return true;
}

const std::vector<Option>& options()
{
    // Built once, on the first call, and never changed afterwards, so the pointers that
    // optionNamed() returns stay valid. The order of the rows is the order in which help() and
    // sample() print them, and in which parse() reads the environment.
    static const std::vector<Option> list = {
        {"--config", "VELMORA_CONFIG",
         "file of NAME = VALUE lines, NAME a flag without its dashes, under the environment and the flags",
         [](Settings& s, const std::string& v) {
             // This only records the name. The file was already found by configPath() and applied
             // before the setters run for the environment and the flags.
             s.configFile = v;
             return !v.empty();
         }},
        {"--no-migrate", "VELMORA_NO_MIGRATE",
         "1: serve refuses a database of an older schema instead of bringing it up to date",
         [](Settings& s, const std::string& v) {
             // Only the four words tested below are accepted; `yes` is an error and not a silent
             // off.
             s.noMigrate = v == "1" || v == "true";
             return v == "1" || v == "true" || v == "0" || v == "false";
         },
         nullptr, true},
        {"--listen", "VELMORA_LISTEN", "HOST:PORT to serve on; port 0 picks a free one (127.0.0.1:8080)",
         [](Settings& s, const std::string& v) { return parseAddress(v, s.listenHost, s.listenPort); }},
        {"--metrics-listen", "VELMORA_METRICS_LISTEN",
         "HOST:PORT of a listener of its own for /metrics, Prometheus's text format (none: no metrics)",
         [](Settings& s, const std::string& v) {
             // Clearing first lets an empty value on the command line, `--metrics-listen=`, undo
             // an address that the file or the environment gave. An empty environment variable
             // cannot do so, because parse() skips it.
             s.metricsHost.clear();
             return v.empty() || parseAddress(v, s.metricsHost, s.metricsPort);
         }},
        {"--log-format", "VELMORA_LOG_FORMAT", "text, or json: each line of both logs one JSON object (text)",
         [](Settings& s, const std::string& v) {
             s.logJson = v == "json";
             return v == "json" || v == "text";
         }},
        {"--db", "VELMORA_DB",
         "the SQLite database file, or postgresql://USER@HOST:PORT/NAME or libpq's host=… dbname=… (several "
         "hosts: target_session_attrs=read-write; the password from PGPASSWORD or pgpass)",
         [](Settings& s, const std::string& v) {
             // Only emptiness is checked here; whether the text names a file or a server is left
             // to its users, such as outboxDir().
             s.db = v;
             return !v.empty();
         }},
        {"--access-log", "VELMORA_ACCESS_LOG", "file for the access log, secrets redacted (none)",
         [](Settings& s, const std::string& v) {
             s.accessLog = v;
             return true;
         }},
        {"--log-file", "VELMORA_LOG_FILE", "file for the service's own messages (the standard error)",
         [](Settings& s, const std::string& v) {
             s.logFile = v;
             return !v.empty();
         }},
        {"--threads", "VELMORA_THREADS", "worker threads (one per CPU the process may use)",
         [](Settings& s, const std::string& v) { return parseCount(v, 0, 1024, s.threads); }},
        {"--retention-days", "VELMORA_RETENTION_DAYS",
         "days expired tokens, delivered pushes and pictures no company names are kept (30)",
         [](Settings& s, const std::string& v) { return parseCount(v, 0, 3650, s.retentionDays); }},
        {"--picture-threads", "VELMORA_PICTURE_THREADS",
         "threads that decode uploaded pictures; as many more wait, the rest get 503 (2)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 64, s.pictureThreads); }},
        {"--page-cache-mib", "VELMORA_PAGE_CACHE_MIB",
         "database page cache in MiB, shared by all threads (64)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 65536, s.pageCacheMiB); }},
        {"--db-passfile", "VELMORA_DB_PASSFILE",
         "PostgreSQL's password file for --db, lines HOST:PORT:DATABASE:USER:PASSWORD (else PGPASSFILE)",
         [](Settings& s, const std::string& v) {
             s.dbPassfile = v;
             return true;
         },
         "db-pgpass"},
        {"--db-connections", "VELMORA_DB_CONNECTIONS",
         "PostgreSQL connections of this instance (one per worker thread and one more)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 1000, s.dbConnections); }},
        {"--mmap-mib", "VELMORA_MMAP_MIB",
         "MiB of the database file read through a memory map (0: none, every page copied in)",
         [](Settings& s, const std::string& v) { return parseCount(v, 0, 1048576, s.mmapMiB); }},
        {"--rating-token", "VELMORA_RATING_TOKEN", "the token that rating requests carry (vlm)",
         [](Settings& s, const std::string& v) {
             s.ratingToken = v;
             return !v.empty();
         }},
        {"--analytics-token", "VELMORA_ANALYTICS_TOKEN", "the analytics project token the sink accepts",
         [](Settings& s, const std::string& v) {
             s.analyticsToken = v;
             return !v.empty();
         }},
        {"--public-url", "VELMORA_PUBLIC_URL",
         "scheme and host of absolute links (http:// and the Host header)",
         [](Settings& s, const std::string& v) {
             s.publicUrl = v;
             while (!s.publicUrl.empty() && s.publicUrl.back() == '/')
                 s.publicUrl.pop_back();
             return true;
         }},
        {"--tile-url", "VELMORA_TILE_URL",
         "map tile template such as https://tile.example/{z}/{x}/{y}.png (none)",
         [](Settings& s, const std::string& v) {
             s.tileUrl = v;
             return true;
         }},
        {"--tile-attribution", "VELMORA_TILE_ATTRIBUTION", "attribution text shown under the tiles",
         [](Settings& s, const std::string& v) {
             s.tileAttribution = v;
             return true;
         }},
        {"--hours-time-zone", "VELMORA_HOURS_TIME_ZONE",
         "time zone of the companies' opening hours, for the open-now lists (Europe/Prague)",
         [](Settings& s, const std::string& v) {
             s.hoursTimeZone = v;
             // The zone is looked up now, so an unknown name is refused while the settings are
             // read. The default is not looked up here, since setters run only for values that
             // were given.
             return TimeZone::named(v).has_value();
         }},
        {"--outbox", "VELMORA_OUTBOX",
         "folder that receives outgoing mail as .eml files (outbox beside the db)",
         [](Settings& s, const std::string& v) {
             s.outbox = v;
             return true;
         }},
        {"--leaflet-dir", "VELMORA_LEAFLET_DIR", "folder with leaflet.js and leaflet.css",
         [](Settings& s, const std::string& v) {
             s.leafletDir = v;
             return true;
         }},
        {"--mail-from", "VELMORA_MAIL_FROM", "sender of outgoing mail",
         [](Settings& s, const std::string& v) {
             s.mailFrom = v;
             return !v.empty();
         }},
        {"--smtp", "VELMORA_SMTP",
         "smtp://HOST:PORT or smtps://HOST:PORT that delivers the outbox (none: mail stays there)",
         [](Settings& s, const std::string& v) {
             s.smtpUrl = v;
             // Empty is allowed, so a flag can switch off a server named by the file or the
             // environment. Only the scheme is checked, not the host or the port.
             return v.empty() || v.starts_with("smtp://") || v.starts_with("smtps://");
         }},
        {"--smtp-user", "VELMORA_SMTP_USER", "the account at the SMTP server (none)",
         [](Settings& s, const std::string& v) {
             s.smtpUser = v;
             return true;
         }},
        {"--smtp-password-file", "VELMORA_SMTP_PASSWORD_FILE",
         "file holding that account's password (else VELMORA_SMTP_PASSWORD)",
         [](Settings& s, const std::string& v) {
             s.smtpPasswordFile = v;
             return true;
         },
         "smtp-password"},
        {"--graph-host", "VELMORA_GRAPH_HOST", "Facebook's Graph host, HOST[:PORT] (graph.facebook.com)",
         [](Settings& s, const std::string& v) {
             s.graphHost = v;
             return !v.empty();
         }},
        {"--facebook-app-id", "VELMORA_FACEBOOK_APP_ID", "the app's Facebook application id",
         [](Settings& s, const std::string& v) {
             s.facebookAppId = v;
             return !v.empty();
         }},
        {"--facebook-app-secret-file", "VELMORA_FACEBOOK_APP_SECRET_FILE",
         "file holding the application's secret (else VELMORA_FACEBOOK_APP_SECRET)",
         [](Settings& s, const std::string& v) {
             s.facebookAppSecretFile = v;
             return true;
         },
         "facebook-app-secret"},
        {"--trust-forwarded-for", "VELMORA_TRUST_FORWARDED_FOR",
         "1: take the client address from X-Forwarded-For (only behind our own proxy)",
         [](Settings& s, const std::string& v) {
             s.trustForwardedFor = v == "1" || v == "true";
             return true;
         }},
        {"--token-idle-days", "VELMORA_TOKEN_IDLE_DAYS", "a login token unused this long ends (30)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 3650, s.tokenIdleDays); }},
        {"--token-lifetime-days", "VELMORA_TOKEN_LIFETIME_DAYS", "a login token ends at this age (180)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 3650, s.tokenLifetimeDays); }},
        {"--body-budget-mib", "VELMORA_BODY_BUDGET_MIB", "MiB of request bodies read at once (256)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 65536, s.bodyBudgetMiB); }},
        {"--reply-cache-mib", "VELMORA_REPLY_CACHE_MIB", "MiB of catalogue replies kept (64)",
         [](Settings& s, const std::string& v) { return parseCount(v, 1, 65536, s.replyCacheMiB); }},
        {"--search-cache-mib", "VELMORA_SEARCH_CACHE_MIB", "MiB of search matches kept (32; 0: none)",
         [](Settings& s, const std::string& v) { return parseCount(v, 0, 65536, s.searchCacheMiB); }},
        {"--row-cache-mib", "VELMORA_ROW_CACHE_MIB",
         "MiB of listed companies' reply values a PostgreSQL instance keeps (192; 0: none)",
         [](Settings& s, const std::string& v) { return parseCount(v, 0, 65536, s.rowCacheMiB); }},
        {"--connections-per-address", "VELMORA_CONNECTIONS_PER_ADDRESS",
         "open connections one client address may hold (256)",
         [](Settings& s, const std::string& v) {
             return parseCount(v, 1, 1000000, s.connectionsPerAddress);
         }},
        {"--push-broker", "VELMORA_PUSH_BROKER",
         "MQTT broker for desktop devices, mqtt://HOST:PORT (none: desktop devices are not sent to)",
         [](Settings& s, const std::string& v) {
             constexpr std::string_view scheme = "mqtt://";
             // Unlike --smtp, an empty value is refused here, because it lacks the scheme.
             if (!v.starts_with(scheme))
                 return false;
             const std::string rest = v.substr(scheme.size());
             const std::size_t colon = rest.rfind(':');
             s.pushBrokerHost = rest.substr(0, colon);
             if (s.pushBrokerHost.size() > 2 && s.pushBrokerHost.front() == '[' &&
                 s.pushBrokerHost.back() == ']')
                 s.pushBrokerHost = s.pushBrokerHost.substr(1, s.pushBrokerHost.size() - 2);
             s.pushBrokerPort = 1883;
             return !s.pushBrokerHost.empty() &&
                    (colon == std::string::npos || parsePort(rest.substr(colon + 1), s.pushBrokerPort));
         }},
        {"--push-broker-user", "VELMORA_PUSH_BROKER_USER",
         "the service's user at the broker (velmora-service)",
         [](Settings& s, const std::string& v) {
             s.pushBrokerUser = v;
             return !v.empty();
         }},
        {"--push-broker-password-file", "VELMORA_PUSH_BROKER_PASSWORD_FILE",
         "file holding that user's password (else VELMORA_PUSH_BROKER_PASSWORD)",
         [](Settings& s, const std::string& v) {
             s.pushBrokerPasswordFile = v;
             return true;
         },
         "push-broker-password"},
        {"--push-client-id", "VELMORA_PUSH_CLIENT_ID",
         "this instance's MQTT client id, its own on the broker (velmora-service-HOST-LISTENHOST-PORT)",
         [](Settings& s, const std::string& v) {
             s.pushClientId = v;
             // The limit counts bytes, not characters, so an id with non-ASCII letters reaches it
             // sooner.
             return !v.empty() && v.size() <= 128;
         }},
        {"--fcm-credentials-file", "VELMORA_FCM_CREDENTIALS_FILE",
         "FCM service account key (JSON) for Android devices (none: they are not sent to)",
         [](Settings& s, const std::string& v) {
             s.fcmCredentialsFile = v;
             return true;
         },
         "fcm-credentials"},
        {"--fcm-url", "VELMORA_FCM_URL", "the FCM HTTP v1 API (https://fcm.googleapis.com)",
         [](Settings& s, const std::string& v) {
             s.fcmUrl = v;
             while (!s.fcmUrl.empty() && s.fcmUrl.back() == '/')
                 s.fcmUrl.pop_back();
             return v.starts_with("https://") || v.starts_with("http://");
         }},
        {"--apns-key-file", "VELMORA_APNS_KEY_FILE",
         "APNs signing key (.p8) for iOS devices (none: not sent to)",
         [](Settings& s, const std::string& v) {
             s.apnsKeyFile = v;
             return true;
         },
         "apns-key"},
        {"--apns-key-id", "VELMORA_APNS_KEY_ID", "the id of that key",
         [](Settings& s, const std::string& v) {
             s.apnsKeyId = v;
             return true;
         }},
        {"--apns-team-id", "VELMORA_APNS_TEAM_ID", "the Apple developer team id",
         [](Settings& s, const std::string& v) {
             s.apnsTeamId = v;
             return true;
         }},
        {"--apns-topic", "VELMORA_APNS_TOPIC", "the app's bundle id (app.velmora)",
         [](Settings& s, const std::string& v) {
             s.apnsTopic = v;
             return !v.empty();
         }},
        {"--apns-url", "VELMORA_APNS_URL",
         "APNs (https://api.push.apple.com; https://api.sandbox.push.apple.com for development builds)",
         [](Settings& s, const std::string& v) {
             s.apnsUrl = v;
             while (!s.apnsUrl.empty() && s.apnsUrl.back() == '/')
                 s.apnsUrl.pop_back();
             return v.starts_with("https://") || v.starts_with("http://");
         }},
    };
    return list;
}

// The flag must match in full, dashes included; abbreviations are not known. What an unknown name
// means is up to the caller: apply() reports it as a problem, parse() passes it on to the command.
const Option* optionNamed(std::string_view flag)
{
    for (const auto& o : options())
        if (flag == o.flag)
            return &o;
    return nullptr;
}

// The file that --config (the last one) or else VELMORA_CONFIG names; empty for none.
std::string configPath(const std::vector<std::string>& args)
{
    // The arguments are searched ahead of the main pass because the file has to be applied beneath
    // the environment and the other flags. A `--config` without a following word is passed over
    // here, and the main pass then reports the missing value. The same goes for an empty
    // `--config=`: no file is read, and the setter refuses it later.
    std::string path;
    if (const char* v = std::getenv("VELMORA_CONFIG"))
        path = v;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i] == "--config" && i + 1 < args.size())
            path = args[++i];
        else if (args[i].starts_with("--config="))
            path = args[i].substr(9);
    return path;
}

// The newline is not part of the result, so a secret file may end with one or not. An empty file
// counts as a failure, while a file whose first line is blank succeeds with an empty text.
bool readFirstLine(const std::string& path, std::string& line)
{
    std::ifstream in(path);
    return in && std::getline(in, line);
}

} // namespace

// Goes through the whole file and returns what is wrong with it, syntax errors first, then the
// entries in file order; an empty list means success. Values before and after a bad one are stored
// all the same, so the object is of use only when the list is empty.
std::vector<std::string> Settings::apply(const ConfigFile& file)
{
    std::vector<std::string> problems = file.syntaxErrors();
    // These views point into the entries of `file`, which outlives them.
    std::vector<std::string_view> seen;
    for (const auto& entry : file.entries()) {
        // A file cannot name another configuration file: `config` is treated as unknown, and
        // sample() leaves it out to match. Other names get their dashes back, so `listen` is
        // looked up as `--listen`.
        const Option* o = entry.name == "config" ? nullptr : optionNamed("--" + entry.name);
        // A second line for one setting is most often an example uncommented beside the first.
        const bool again = std::find(seen.begin(), seen.end(), entry.name) != seen.end();
        // Noted even when the name is unknown or the value bad. A repeated line never reaches the
        // setter, so the first one stands.
        seen.push_back(entry.name);
        if (!o)
            problems.push_back(file.where(entry, "unknown setting " + entry.name));
        else if (again)
            problems.push_back(file.where(entry, entry.name + " is set on an earlier line already"));
        else if (!o->set(*this, entry.value))
            problems.push_back(file.where(entry, "bad value for " + entry.name + ": " + entry.value));
    }
    return problems;
}

// Returns nothing, with `error` set, as soon as one source fails. Words that are no setting are
// appended to `positional` in their order; it is not cleared first, and after a failure it may
// hold part of them.
std::optional<Settings> Settings::parse(const std::vector<std::string>& args,
                                        std::vector<std::string>& positional, std::string& error)
{
    // The setters of the rows that have a credential accept any text, which is why their result is
    // not looked at below. A row added with a credential and a stricter setter would need that
    // check.
    Settings s;
    // Under systemd a secret is a credential of the unit: its file stands in for a setting not given.
    if (const char* dir = std::getenv("CREDENTIALS_DIRECTORY"); dir && *dir)
        for (const auto& o : options())
            if (std::error_code ec; o.credential && std::filesystem::is_regular_file(
                                                        std::filesystem::path(dir) / o.credential, ec))
                o.set(s, (std::filesystem::path(dir) / o.credential).string());
    // Read after the credentials, so a file path written in the configuration replaces the one a
    // credential supplied.
    if (const std::string path = configPath(args); !path.empty()) {
        const auto file = ConfigFile::read(path, error);
        if (!file)
            return std::nullopt;
        if (const auto problems = s.apply(*file); !problems.empty()) {
            // The problems are joined into one text, one per line, so a single start shows
            // everything to correct in the file.
            error = problems.front();
            for (std::size_t i = 1; i < problems.size(); ++i)
                error += "\n" + problems[i];
            return std::nullopt;
        }
    }
    // An empty variable counts as not set and leaves the value of the file in place. The message
    // names the variable without repeating its content.
    for (const auto& o : options())
        if (const char* v = std::getenv(o.env); v && *v && !o.set(s, v)) {
            error = std::string("bad value in ") + o.env;
            return std::nullopt;
        }
    // Secrets: never flags, so they stay out of process listings and shell histories.
    for (const auto& [env, field] : {std::pair{"VELMORA_SMTP_PASSWORD", &Settings::smtpPassword},
                                     std::pair{"VELMORA_FACEBOOK_APP_SECRET", &Settings::facebookAppSecret}})
        if (const char* v = std::getenv(env))
            s.*field = v;
    // The flags come last and so win over the other sources. A flag given twice is no error,
    // unlike a line repeated in the file: the later one overwrites the earlier.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            positional.push_back(arg);
            continue;
        }
        std::string flag = arg;
        std::optional<std::string> value;
        // Split at the first equals sign, so `--db=host=a` gives the flag `--db` and the value
        // `host=a`.
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            flag = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const Option* found = optionNamed(flag);
        if (!found) {
            // Command-specific flags (such as --companies) are left to the command.
            positional.push_back(arg);
            // Passed on whole, with its `=value` if it has one. In `--companies 5` the 5 follows
            // as a word of its own, so the command finds both side by side.
            continue;
        }
        // A switch never takes the next word: in `--no-migrate serve` the word serve remains the
        // command.
        if (!value && found->alone)
            value = "1";
        if (!value) {
            if (i + 1 >= args.size()) {
                error = "missing value for " + flag;
                return std::nullopt;
            }
            // Stepping `i` keeps the value from being read again as an argument. The word is taken
            // as it is, even when it begins with two dashes.
            value = args[++i];
        }
        if (!found->set(s, *value)) {
            error = "bad value for " + flag + ": " + *value;
            return std::nullopt;
        }
    }
    // Done after the flags, so only the file that won is opened. Its first line replaces a secret
    // from the environment: with both VELMORA_SMTP_PASSWORD and a password file given, the file
    // counts. The broker's password is not among these; pushBrokerPassword() reads it when asked.
    for (const auto& [file, secret] :
         {std::pair{&Settings::smtpPasswordFile, &Settings::smtpPassword},
          std::pair{&Settings::facebookAppSecretFile, &Settings::facebookAppSecret}})
        if (!(s.*file).empty() && !readFirstLine(s.*file, s.*secret)) {
            error = "cannot read the secret in " + s.*file;
            return std::nullopt;
        }
    return s;
}

std::string Settings::help()
{
    // The texts line up two spaces after the longest flag.
    std::size_t width = 0;
    for (const auto& o : options())
        width = std::max(width, std::string_view(o.flag).size());
    std::string text;
    for (const auto& o : options()) {
        text += "  ";
        text += o.flag;
        // `width` is at least the size of each flag, so the subtraction cannot wrap. With a
        // longest flag of 27 characters, `--db` is followed by 25 spaces.
        text += std::string(width + 2 - std::string_view(o.flag).size(), ' ');
        text += o.help;
        text += " [";
        text += o.env;
        text += "]\n";
    }
    return text;
}

// Writes the table as a configuration file whose lines are all comments, so that using it
// unchanged sets nothing. A setting is switched on by removing the # before its name and adding a
// value; left empty, a line such as `db =` is refused by its setter.
std::string Settings::sample()
{
    std::string text;
    for (const auto& o : options()) {
        // File names are flags without their two dashes, the form that apply() turns back into a
        // flag.
        const std::string_view name = std::string_view(o.flag).substr(2);
        if (name == "config")
            continue;
        text += "\n# ";
        text += o.help;
        text += " [";
        text += o.env;
        text += "]\n#";
        text += name;
        text += " =\n";
    }
    return text;
}

// A folder that was set wins. Otherwise the outbox lies beside the database file:
// `/srv/app/data.db` gives `/srv/app/outbox`, and a bare `data.db` gives `outbox` in the working
// directory.
std::string Settings::outboxDir() const
{
    if (!outbox.empty())
        return outbox;
    // A database URL has no folder of its own, and its slashes must not be taken for a path.
    if (db.find("://") != std::string::npos)
        return "outbox";
    const std::filesystem::path dbPath(db);
    return (dbPath.has_parent_path() ? dbPath.parent_path() / "outbox" : std::filesystem::path("outbox"))
        .string();
}

// A named file wins over the environment variable. With neither, the result is an empty password
// and not a failure; nothing is returned only when the named file cannot be read, and only then is
// `error` written. The source is read on each call, so a replaced file takes effect at the next
// one.
std::optional<std::string> Settings::pushBrokerPassword(std::string& error) const
{
    if (pushBrokerPasswordFile.empty()) {
        const char* v = std::getenv("VELMORA_PUSH_BROKER_PASSWORD");
        return std::string(v ? v : "");
    }
    std::string password;
    if (!readFirstLine(pushBrokerPasswordFile, password)) {
        error = "cannot read the broker password from " + pushBrokerPasswordFile;
        return std::nullopt;
    }
    return password;
}

// A thread count of 0 stands for choosing by the machine. The affinity mask is asked first because
// it honours limits on the process: pinned to 2 of 16 CPUs, it yields 2 threads and not 16.
unsigned Settings::workerThreads() const
{
    if (threads)
        return threads;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // Reached when the mask cannot be read, for example on a machine with more CPUs than cpu_set_t
    // has room for. hardware_concurrency() may return 0 when the number is unknown, hence the
    // floor of one thread.
    return std::max(1u, std::thread::hardware_concurrency());
}
