// velmora-service: serve | seed-demo | import | migrate | copy | admin | premium | backup | restore | config
// check
#include "admin/AdminCommand.h"
#include "catalogue/JsonCatalogue.h"
#include "config/BuildVersion.h"
#include "config/ConfigFile.h"
#include "config/Settings.h"
#include "demo/DemoCatalogue.h"
#include "host/ServiceHost.h"
#include "log/ErrorLog.h"
#include "store/SchemaCheck.h"
#include "store/StoreCopy.h"
#include "store/StoreError.h"
#include "store/StoreOpener.h"
#include "store/postgres/PgMigrations.h"
#include "store/sqlite/Migrations.h"
#include "store/sqlite/SqliteBackup.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <sys/resource.h>

namespace {

// Goes to standard output both when help is asked for and after an unknown command. The settings
// part comes from Settings::help(), so a new setting is described there and a new command here.
void usage()
{
    std::cout
        << "Usage: velmora-service COMMAND [OPTIONS]\n\n"
           "Commands:\n"
           "  serve --listen HOST:PORT --db FILE|postgresql://... [--access-log FILE] [--no-migrate]\n"
           "                                         answer the app's requests; --no-migrate refuses an\n"
           "                                         older schema instead of bringing it up to date\n"
           "  seed-demo --db FILE [--companies N]    fill an empty database with the demo catalogue\n"
           "  import --db FILE DATA.json             load categories, users and companies\n"
           "  migrate --db FILE [--dry-run]          bring the database schema up to date (--dry-run: name\n"
           "                                         the steps it would take, change nothing)\n"
           "  copy --from FILE.sqlite --to postgresql://...\n"
           "                                         copy a SQLite database into an empty PostgreSQL one\n"
           "  admin --db FILE ACTION                 the operator's actions, audited (admin --help)\n"
           "  premium --db FILE --company ID --until DATE\n"
           "                                         grant paid premium until DATE (YYYY-MM-DD, to its end,\n"
           "                                         or YYYY-MM-DD HH:MM:SS): admin premium grant\n"
           "  backup --db FILE --to BACKUP           a consistent copy of a SQLite database, also while\n"
           "                                         it serves\n"
           "  restore --from BACKUP --db FILE [--replace]\n"
           "                                         check a backup and write it into the database (no\n"
           "                                         service may have it open)\n"
           "  config check FILE                      report the file's unknown settings and bad values\n"
           "  config sample                          every setting as a commented configuration file\n"
           "  version, --version                     the release and the commit it was built from\n\n"
           "Settings (a flag, or else the environment variable in brackets, or else a line NAME = VALUE of "
           "the\n"
           "--config file, NAME the flag without its dashes):\n"
        << Settings::help();
}

// The store of a one-off command, which uses one connection; empty after saying why not.
std::unique_ptr<Store> openStore(const Settings& settings)
{
    std::string error;
    // The 1 is the number of connections. A null result has its reason in the error string, which
    // is printed here, so callers only have to return 1.
    auto store = StoreOpener::open(settings, 1, error);
    if (!store)
        std::cerr << error << "\n";
    return store;
}

// Every connection and every thread's database takes descriptors; the soft limit is often far below what
// the system allows.
void raiseDescriptorLimit()
{
    // A process may raise its soft limit up to the hard one without privileges: with 1024 soft and
    // 4096 hard it ends up with 4096. This is best effort; if either call fails, the service goes
    // on with the limit it had.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// With --no-migrate a database that an older release left is refused instead of brought up to date: where
// several instances share one, the operator migrates once, then starts them all.
bool schemaReady(const Settings& settings)
{
    std::string error;
    // Reads the schema version without going through openStore, which would bring the schema up to
    // date. A null result means it could not be read, and that stops the start as well.
    const auto schema = SchemaCheck::read(StoreOpener::address(settings), error);
    if (!schema) {
        std::cerr << "cannot serve: " << error << "\n";
        return false;
    }
    if (schema->current() || schema->newer())
        return true; // a newer schema is refused by the store itself, with its versions
    std::cerr << "cannot serve: the database's schema is at version " << schema->version
              << ", this release needs " << schema->latest
              << "; back the database up, run `velmora-service migrate`, then start again\n";
    return false;
}

int serve(const Settings& settings)
{
    // Runs before the host is built, so a refused database is left as it was found.
    if (settings.noMigrate && !schemaReady(settings))
        return 1;
    // Raised before the host opens anything, so that its connections and threads start under the
    // higher limit.
    raiseDescriptorLimit();
    // Must stay ahead of the host: signals are held before it can start its work, and
    // runUntilSignal below is what ends the wait for them.
    ServiceHost::holdSignals();
    ServiceHost host(settings);
    std::string error;
    if (!host.open(error)) {
        std::cerr << "cannot serve: " << error << "\n";
        return 1;
    }
    // Bound already: connections wait in the backlog until the threads run.
    std::cout << "listening on " << host.address() << std::endl;
    // The same line goes to the log, because standard output may not be kept. The one above ends
    // with endl, so a script waiting on a pipe sees it at once.
    ErrorLog::info("listening on " + host.address());
    // Blocks for the whole life of the service; the lines after it run only on an orderly stop,
    // which exits with 0.
    host.runUntilSignal();
    ErrorLog::info("stopped");
    return 0;
}

int seedDemo(const Settings& settings, const std::vector<std::string>& rest)
{
    // Used when --companies is not given. The option loop overwrites it, and if the option is
    // repeated the last value counts.
    std::size_t count = 400;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::string value;
        // Both spellings are taken: "--companies 50" uses up two arguments, "--companies=50" one,
        // whose prefix is 12 characters long. A final "--companies" with nothing after it fits
        // neither and is reported as unknown.
        if (rest[i] == "--companies" && i + 1 < rest.size())
            value = rest[++i];
        else if (rest[i].starts_with("--companies="))
            value = rest[i].substr(12);
        else {
            std::cerr << "unknown option " << rest[i] << "\n";
            return 2;
        }
        // Parsing into an unsigned type refuses a minus sign, and an empty value is an error too.
        // Comparing end with the end of the text refuses trailing characters: "12x" parses as 12
        // but stops at the x.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), count);
        if (ec != std::errc() || end != value.data() + value.size() || count > 20000000) {
            std::cerr << "--companies takes a number up to 20000000\n";
            return 2;
        }
    }
    // Opened only after the options are checked, so a mistyped one never touches the database.
    const auto opened = openStore(settings);
    if (!opened)
        return 1;
    Store& store = *opened;
    // Only companies are looked at: a database that has categories or users but no company still
    // passes.
    if (const auto existing = store.companyCount(); existing > 0) {
        std::cerr << "the database already holds " << existing << " companies; seed an empty one\n";
        return 1;
    }
    DemoCatalogue demo(count);
    const auto started = std::chrono::steady_clock::now();
    const auto users = demo.users();
    // The store pulls the companies one by one through the first callback and reports how many are
    // done through the second, so the companies need not be held in one list here.
    const auto result = store.importCatalogue(
        demo.categories(), users, [&](CompanyImport& c) { return demo.next(c); },
        [&](std::size_t done) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // The carriage return rewrites one line in place. Progress goes to standard error,
            // which leaves standard output to the list of owners.
            std::fprintf(stderr, "\rseeded %zu of %zu companies (%.0f s)", done, count, seconds);
        });
    // Ends the progress line, or the next message would be written over it.
    std::fputc('\n', stderr);
    if (result != StoreResult::Ok) {
        std::cerr << "seeding failed\n";
        return 1;
    }
    std::cout << "Demo owners (e-mail / password):\n";
    for (const auto& owner : demo.owners())
        std::cout << "  " << owner.email << " / " << owner.password << "\n";
    return 0;
}

int import(const Settings& settings, const std::vector<std::string>& rest)
{
    // The settings have been taken out of the arguments by now, so exactly the file name must be
    // left; an unknown option fails here too.
    if (rest.size() != 1) {
        std::cerr << "usage: velmora-service import --db FILE DATA.json\n";
        return 2;
    }
    std::ifstream in(rest[0]);
    if (!in) {
        std::cerr << "cannot read " << rest[0] << "\n";
        return 1;
    }
    // The parser takes the text whole, so the file is read into memory first.
    std::ostringstream text;
    text << in.rdbuf();
    JsonCatalogue catalogue;
    std::string error;
    // Parsed before the database is opened: a malformed file is reported without the database
    // being touched.
    if (!catalogue.parse(text.str(), error)) {
        std::cerr << rest[0] << ": " << error << "\n";
        return 1;
    }
    const auto opened = openStore(settings);
    if (!opened)
        return 1;
    Store& store = *opened;
    std::size_t next = 0;
    const auto result = store.importCatalogue(catalogue.categories, catalogue.users,
                                              [&](CompanyImport& c) {
                                                  // Returning false ends the import. With 3 companies
                                                  // the first three calls return true and the fourth
                                                  // finds next at 3 and stops, so next is also the
                                                  // number reported at the end.
                                                  if (next >= catalogue.companies.size())
                                                      return false;
                                                  // Moved rather than copied, which empties the
                                                  // catalogue's entry; the companies must not be read
                                                  // again after the import.
                                                  c = std::move(catalogue.companies[next++]);
                                                  return true;
                                              },
                                              {});
    if (result != StoreResult::Ok) {
        std::cerr << "import failed; nothing was written\n";
        return 1;
    }
    std::cout << "imported " << catalogue.categories.size() << " categories, " << catalogue.users.size()
              << " users, " << next << " companies\n";
    return 0;
}

// Takes the raw arguments instead of Settings, since it names two databases and --db only one.
// Returns 2 for wrong usage and 1 when the copy itself fails.
int copy(const std::vector<std::string>& args)
{
    std::string from, to;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Points at the variable the option fills, or is null for an unknown option. The test
        // below also catches an option that comes last without its value.
        std::string* slot = args[i] == "--from" ? &from : args[i] == "--to" ? &to : nullptr;
        if (!slot || i + 1 >= args.size()) {
            std::cerr
                << "usage: velmora-service copy --from FILE.sqlite --to postgresql://USER@HOST:PORT/NAME\n";
            return 2;
        }
        *slot = args[++i];
    }
    // A missing --from leaves the string empty and is refused here, as is a target that is not a
    // PostgreSQL address.
    if (from.empty() || !StoreOpener::isPostgres(to)) {
        std::cerr << "usage: velmora-service copy --from FILE.sqlite --to postgresql://USER@HOST:PORT/NAME\n";
        return 2;
    }
    // A mistyped path or a directory is reported here, before the target is contacted.
    if (!std::filesystem::is_regular_file(from)) {
        std::cerr << "no SQLite database at " << from << "\n";
        return 1;
    }
    std::string error;
    // A malformed target counts as wrong usage, hence 2 and not 1.
    if (!StoreOpener::checkAddress(to, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    // Each progress line is flushed as it comes, so a long copy can be followed through a pipe or
    // in a log.
    const bool copied = StoreCopy::run(
        from, to, [](const std::string& line) { std::cout << line << std::endl; }, error);
    if (!copied) {
        std::cerr << "copy failed, nothing was written: " << error << "\n";
        return 1;
    }
    std::cout << "copied; serve with --db " << to << "\n";
    return 0;
}

int migrate(const Settings& settings, const std::vector<std::string>& rest)
{
    // True only when --dry-run is the sole argument left; together with anything else it falls
    // into the usage message below.
    const bool dryRun = rest.size() == 1 && rest[0] == "--dry-run";
    if (!rest.empty() && !dryRun) {
        std::cerr << "usage: velmora-service migrate --db FILE [--dry-run]\n";
        return 2;
    }
    if (dryRun) {
        std::string error;
        // The dry run must not call openStore, because opening is what migrates. SchemaCheck only
        // reports the version and the steps still to take.
        const auto schema = SchemaCheck::read(StoreOpener::address(settings), error);
        if (!schema) {
            std::cerr << error << "\n";
            return 1;
        }
        // A database from a later release has no steps this one could take, so it is an error and
        // not "nothing to do".
        if (schema->newer()) {
            std::cerr << "the database has schema version " << schema->version
                      << ", this release knows up to " << schema->latest << "\n";
            return 1;
        }
        if (!schema->exists)
            std::cout << settings.db << " does not exist yet; migrate would create it\n";
        else
            std::cout << "schema at version " << schema->version << " of " << schema->latest << "\n";
        const auto steps = schema->pendingSteps();
        if (steps.empty())
            std::cout << "nothing to do\n";
        for (const auto& step : steps)
            std::cout << "would take step " << step << "\n";
        return 0;
    }
    // Opening the store does the migration; the store is closed again at once, as nothing else is
    // needed from it.
    if (!openStore(settings))
        return 1;
    // The store opened, so the schema is at the latest version. Each kind of database has its own
    // migrations and its own numbering, hence the choice.
    std::cout << "schema at version "
              << (StoreOpener::isPostgres(settings.db) ? PgMigrations::latest() : Migrations::latest())
              << "\n";
    return 0;
}

int backup(const Settings& settings, const std::vector<std::string>& rest)
{
    // Only --to followed by a path is accepted; --db has already been taken out by
    // Settings::parse.
    const bool named = rest.size() == 2 && rest[0] == "--to";
    if (!named || settings.db.empty()) {
        std::cerr << "usage: velmora-service backup --db FILE --to BACKUP\n";
        return 2;
    }
    // SqliteBackup works on SQLite files, so for PostgreSQL the command to use is printed instead,
    // and the exit status says that no backup was made.
    if (StoreOpener::isPostgres(settings.db)) {
        std::cerr << "a PostgreSQL database is backed up with its own tools, while it serves:\n"
                     "  pg_dump --format=custom --file=BACKUP.dump '"
                  << settings.db << "'\n(docs/service.md, Backup and restore)\n";
        return 2;
    }
    std::string error;
    // No tenth is -1, so the first report is always printed, even at 0 pages.
    int shown = -1;
    const bool done = SqliteBackup::backup(
        settings.db, rest[1],
        [&](int pages, int total) {
            // A line a tenth, so that a log shows it moves without a line per step.
            const int tenth = total ? static_cast<int>(static_cast<long long>(pages) * 10 / total) : 10;
            // With 250 pages in all, 30 pages give tenth 1 and 49 still give 1, so nothing is
            // printed until 50 give 2. The product is taken in long long because ten times a large
            // page count can exceed an int. A total of 0 counts as finished and avoids a division
            // by zero.
            if (tenth != shown)
                std::cerr << "backed up " << pages << " of " << total << " pages\n";
            shown = tenth;
        },
        error);
    if (!done) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "backed up " << settings.db << " to " << rest[1] << "\n";
    return 0;
}

int restore(const Settings& settings, const std::vector<std::string>& rest)
{
    // Hides the general usage() inside this function and returns the exit status, so that each bad
    // case is a single return.
    const auto usage = [] {
        std::cerr << "usage: velmora-service restore --from BACKUP --db FILE [--replace]\n"
                     "(a PostgreSQL database is restored with pg_restore: docs/service.md)\n";
        return 2;
    };
    std::string from;
    bool replace = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // The arguments may come in either order. A --from without a value matches no branch and
        // ends in the usage message.
        if (rest[i] == "--from" && i + 1 < rest.size())
            from = rest[++i];
        else if (rest[i] == "--replace")
            replace = true;
        else
            return usage();
    }
    // Both ends must be named before anything is opened, and the target must be a SQLite file.
    if (from.empty() || settings.db.empty() || StoreOpener::isPostgres(settings.db))
        return usage();
    std::string error;
    if (!SqliteBackup::restore(from, settings.db, replace, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "restored " << from << " into " << settings.db << "\n";
    return 0;
}

// Every problem of the file at once, so that one pass fixes them all.
int checkConfig(const std::vector<std::string>& args)
{
    // The arguments are the words after "config", so the first one selects the action.
    if (args.size() == 1 && args[0] == "sample") {
        std::cout << Settings::sample();
        return 0;
    }
    if (args.size() != 2 || args[0] != "check") {
        std::cerr << "usage: velmora-service config check FILE | config sample\n";
        return 2;
    }
    std::string error;
    const auto file = ConfigFile::read(args[1], error);
    if (!file) {
        std::cerr << error << "\n";
        return 1;
    }
    // The file is applied to fresh settings that are then dropped. Only the list of problems
    // matters, and no flag from the command line plays a part in it.
    Settings settings;
    const auto problems = settings.apply(*file);
    for (const auto& problem : problems)
        std::cerr << problem << "\n";
    // Any problem gives a failing exit status, so a script can check a file before it restarts the
    // service with it.
    if (!problems.empty())
        return 1;
    std::cout << args[1] << ": " << file->entries().size() << " settings, all known and valid\n";
    return 0;
}

// Picks the command and returns the exit status of the process. The commands in this file return 0
// for success, 1 when the work failed and 2 when the command line was wrong.
int run(const std::vector<std::string>& args)
{
    // Both cases print the same help, but only a request for it succeeds; no command at all is a
    // mistake and returns 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        usage();
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    if (command == "--version" || command == "version") {
        std::cout << "velmora-service " << BuildVersion::release << " (commit " << BuildVersion::commit
                  << ")\n";
        return 0;
    }
    // This command and config come before Settings::parse because they read their own arguments
    // and work without the common settings.
    if (command == "copy")
        return copy({args.begin() + 1, args.end()});
    if (command == "config")
        return checkConfig({args.begin() + 1, args.end()});
    std::vector<std::string> rest;
    std::string error;
    // Takes out the arguments it knows as settings and leaves the others in rest for the command:
    // "import --db a.sqlite data.json" leaves just "data.json".
    const auto settings = Settings::parse({args.begin() + 1, args.end()}, rest, error);
    if (!settings) {
        std::cerr << error << "\n";
        return 2;
    }
    // This command has no arguments besides settings, so anything left over is refused. The comma
    // expression prints the message and yields 2.
    if (command == "serve")
        return rest.empty() ? serve(*settings) : (std::cerr << "unknown option " << rest[0] << "\n", 2);
    if (command == "seed-demo")
        return seedDemo(*settings, rest);
    if (command == "import")
        return import(*settings, rest);
    if (command == "admin")
        return AdminCommand::run(*settings, rest);
    // The older form of `admin premium grant`, kept for the scripts that use it.
    if (command == "premium") {
        // Puts the two words in front, so "--company 7" becomes "premium grant --company 7" and
        // takes the same path as the admin command.
        rest.insert(rest.begin(), {"premium", "grant"});
        return AdminCommand::run(*settings, rest);
    }
    if (command == "migrate")
        return migrate(*settings, rest);
    if (command == "backup")
        return backup(*settings, rest);
    if (command == "restore")
        return restore(*settings, rest);
    // Reached only after the settings were parsed, so a bad setting is reported before an unknown
    // command.
    std::cerr << "unknown command " << command << "\n";
    usage();
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // Leaves out the program's name, so the command is the first argument and a bare call
        // gives an empty list.
        return run({argv + 1, argv + argc});
    } catch (const StoreError& e) {
        // A store failure that a command does not handle itself ends here as one message and
        // status 1 instead of terminating the process.
        std::cerr << e.what() << "\n";
        return 1;
    }
}
