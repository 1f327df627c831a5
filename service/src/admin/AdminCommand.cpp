/*
 * Runs one operator command against the store or the mail outbox and answers with an exit code.
 * The words are split into positionals and options, the operator is settled, the store is opened,
 * and the first word picks the action. The actions share one Action object, which holds the open
 * store and the operator's name, builds the audit entry handed over with a change, and turns the
 * store's result into text and exit code. Mail works on files rather than rows, so its audit entry
 * is written by a separate call before the file is touched.
 */
#include "admin/AdminCommand.h"

#include "api/MySqlTime.h"
#include "config/Settings.h"
#include "store/Store.h"
#include "store/StoreOpener.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// In seconds, so that a number of days can be added to or taken from a std::time value directly.
constexpr std::int64_t kDay = 24 * 3600;

// Reads a whole number of at least 1, and the text must be nothing else: "12" gives 12, while "",
// "0", "-5", "+5" and "12a" give nothing. Callers pass "" for an absent option, so absent and
// malformed end in the same refusal.
std::optional<std::int64_t> number(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is no digit, so "12a" is caught only by
    // comparing the end; a number too large for 64 bits is caught by the error code.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// The login name of the process's user: who ran the command, as the system knows them.
std::string processUser()
{
    // The effective user counts, so under sudo this names the user switched to. A user without an
    // entry in the password database gives null here.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return pw->pw_name;
    // Keeps the name non-empty, since run() refuses an empty operator.
    return "uid " + std::to_string(geteuid());
}

// The words of one command: the positional ones in order, and `--name value` options.
struct Words {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
    bool bad = false;

    // A word beginning with `--` takes the next word as its value, whatever that word looks like.
    // `premium grant --company 7` gives the positionals premium and grant, and the option company
    // with value 7.
    Words(const std::vector<std::string>& args)
    {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (!args[i].starts_with("--")) {
                positional.push_back(args[i]);
            } else if (i + 1 < args.size()) {
                options.emplace_back(args[i].substr(2), args[i + 1]);
                // Steps over the value, which would otherwise be read again as a word of its own.
                ++i;
            } else {
                // The last word is an option with no value after it; run() refuses the whole
                // command.
                bad = true;
            }
        }
    }
    // When an option is given twice, the first one wins.
    std::optional<std::string> option(const std::string& name) const
    {
        for (const auto& [key, value] : options)
            if (key == name)
                return value;
        return std::nullopt;
    }
    // Whether every option given is one of `known`.
    bool only(std::initializer_list<std::string_view> known) const
    {
        for (const auto& [key, value] : options)
            if (std::find(known.begin(), known.end(), key) == known.end())
                return false;
        return true;
    }
};

// What the handlers of one command share. It only refers to the store, which must outlive it.
class Action {
public:
    Action(Store& store, std::string operatorName)
        : m_store(store)
        , m_operator(std::move(operatorName))
    {
    }

    // Stamps the entry with the current time and the operator. The company stays 0 for actions
    // that are not about one company.
    AuditEntry entry(std::string action, std::string target, std::string detail = {},
                     std::int64_t company = 0)
    {
        return {
            0,      std::time(nullptr), m_operator, std::move(action), std::move(target), std::move(detail),
            company};
    }

    // What the store said, as the operator reads it.
    static int report(StoreResult result, const std::string& done, const std::string& target)
    {
        switch (result) {
        case StoreResult::Ok:
            std::cout << done << "\n";
            return 0;
        case StoreResult::NotFound:
            std::cerr << "no " << target << "\n";
            return 1;
        // Any result other than done or not found is told as a failed write.
        default:
            std::cerr << "the database could not be written; nothing changed\n";
            return 1;
        }
    }

    Store& m_store;
    std::string m_operator;
};

// Exit code 2 marks bad arguments, apart from the 1 of an unknown target or a failed store.
int usageError()
{
    std::cerr << AdminCommand::usage();
    return 2;
}

// Both forms set the same value, the end of premium: `end` puts it at the present moment, `grant`
// at the given one.
int premium(Action& a, const Words& w)
{
    const auto company = number(w.option("company").value_or(""));
    if (!w.only({"company", "until"}) || w.positional.size() != 2 || !company)
        return usageError();
    const std::string target = "company " + std::to_string(*company);
    if (w.positional[1] == "end") {
        // Ended now: the app reads an end in the past as no premium.
        const std::string now = MySqlTime::format(std::time(nullptr));
        return Action::report(
            a.m_store.setPremiumEnd(*company, now, a.entry("end-premium", target, now, *company)),
            target + " has no premium from now", target);
    }
    const auto until = w.option("until");
    if (w.positional[1] != "grant" || !until)
        return usageError();
    // A day alone means premium through that whole day.
    const std::string end = until->size() == 10 ? *until + " 23:59:59" : *until;
    // "2030-01-31" has 10 characters and arrives here as "2030-01-31 23:59:59"; text of another
    // length arrives unchanged. Checking here keeps a malformed date from reaching the store.
    if (!MySqlTime::parse(end)) {
        std::cerr << "--until takes YYYY-MM-DD or YYYY-MM-DD HH:MM:SS\n";
        return 2;
    }
    return Action::report(
        a.m_store.setPremiumEnd(*company, end, a.entry("grant-premium", target, end, *company)),
        target + " has premium until " + end, target);
}

// Each form demands its exact number of words and its own options; whatever fits none of them
// falls through to the usage text.
int push(Action& a, const Words& w)
{
    const std::string what = w.positional.size() > 1 ? w.positional[1] : "";
    if (what == "list" && w.positional.size() == 2 && w.only({"state"})) {
        for (const auto& row : a.m_store.pushOutbox(w.option("state").value_or(""), 1000))
            std::cout << row.id << "\t" << row.state << "\t" << row.device << "\tnews " << row.newsId << "\t"
                      << row.attempts << " attempts\tnext " << MySqlTime::format(row.nextAttemptAt) << "\t"
                      << row.lastError << "\n";
        return 0;
    }
    // The options can be required empty because run() has already taken `--operator` out.
    if (what == "retry" && w.positional.size() == 3 && w.options.empty()) {
        const auto id = number(w.positional[2]);
        if (!id)
            return usageError();
        const std::string target = "push " + std::to_string(*id);
        // The last argument completes "no ...", so an id that is not found reads "no failed
        // delivery 12" rather than "no push 12".
        return Action::report(
            a.m_store.retryPushDelivery(*id, std::time(nullptr), a.entry("retry-push", target)),
            target + " is queued again", "failed delivery " + std::to_string(*id));
    }
    if (what == "purge" && w.positional.size() == 2 && w.only({"older-than-days"})) {
        const auto days = number(w.option("older-than-days").value_or(""));
        if (!days)
            return usageError();
        // The cutoff is a moment, not an age: for 30 days it is now minus 2592000 seconds.
        const auto purged = a.m_store.purgePushOutbox(std::time(nullptr) - *days * kDay,
                                                      a.entry("purge-push", "push outbox", {}));
        // No value means the write failed; a count of 0 is a success and is printed as such.
        if (!purged) {
            std::cerr << "the database could not be written; nothing changed\n";
            return 1;
        }
        std::cout << "purged " << *purged << " sent and failed deliveries\n";
        return 0;
    }
    return usageError();
}

// The messages are .eml files in the outbox folder; the store is used only to record who purged or
// retried one.
int mail(Action& a, const Settings& settings, const Words& w)
{
    const fs::path folder = settings.outboxDir();
    const std::string what = w.positional.size() > 1 ? w.positional[1] : "";
    if (what == "list" && w.positional.size() == 2 && w.options.empty()) {
        std::error_code ec;
        // With the error code, a folder that does not exist gives no entries instead of an
        // exception, so the list is empty and the exit code 0.
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".eml")
                std::cout << entry.path().filename().string() << "\t" << entry.file_size() << " bytes\n";
        return 0;
    }
    const bool purge = what == "purge";
    if ((purge || what == "retry") && w.positional.size() == 3 && w.options.empty()) {
        // A name in the outbox, never a path: nothing outside the folder can be named.
        const fs::path name = w.positional[2];
        // `sub/a.eml` differs from its own last part `a.eml` and is refused, as is `../a.eml`;
        // `a.txt` fails on its extension and `.a.eml` on its leading dot.
        if (name != name.filename() || name.extension() != ".eml" || name.string().starts_with(".")) {
            std::cerr << "name a message of the outbox, as `admin mail list` shows it\n";
            return 2;
        }
        std::error_code ec;
        // Checked before the audit is written, so a mistyped name leaves no entry behind.
        if (!fs::is_regular_file(folder / name, ec)) {
            std::cerr << "no message " << name.string() << " in " << folder.string() << "\n";
            return 1;
        }
        // The audit comes before the file: if it cannot be written, the message stays as it was.
        // The entry therefore records what the operator set out to do, even if the file operation
        // below then fails.
        if (a.m_store.recordAudit(a.entry(purge ? "purge-mail" : "retry-mail", "mail " + name.string())) !=
            StoreResult::Ok) {
            std::cerr << "the database could not be written; nothing changed\n";
            return 1;
        }
        if (purge) {
            if (!fs::remove(folder / name, ec)) {
                std::cerr << "cannot remove " << (folder / name).string() << ": " << ec.message() << "\n";
                return 1;
            }
            std::cout << "removed " << name.string() << "\n";
            return 0;
        }
        // Under a new name the delivery takes it as a new message, without the pause its failures earned.
        const fs::path fresh = name.stem().string() + "-retry" + std::to_string(std::time(nullptr)) + ".eml";
        // `a.eml` retried at 1700000000 becomes `a-retry1700000000.eml`. It stays in the same
        // folder and keeps its extension, so `mail list` still shows it.
        fs::rename(folder / name, folder / fresh, ec);
        if (ec) {
            std::cerr << "cannot rename " << (folder / name).string() << ": " << ec.message() << "\n";
            return 1;
        }
        std::cout << name.string() << " is tried again as " << fresh.string()
                  << " at the delivery's next pass\n";
        return 0;
    }
    return usageError();
}

} // namespace

// Printed on every usage error, so it has to follow any change to the verbs and options accepted
// in run() and its handlers.
std::string AdminCommand::usage()
{
    return "usage: velmora-service admin [--operator NAME] --db FILE ACTION\n"
           "  hide-company ID --reason TEXT     hidden from everybody but its owner\n"
           "  show-company ID                   shown again as its owner's switch says\n"
           "  delete-news ID\n"
           "  disable-user ID | enable-user ID  a disabled user cannot log in; their logins end\n"
           "  delete-user ID --companies delete|operator\n"
           "                                    the account, and its companies deleted or left ownerless\n"
           "  premium grant --company ID --until DATE | premium end --company ID\n"
           "  lift-message-limit ID             no message limit for the next 24 hours\n"
           "  push list [--state pending|sending|sent|failed] | push retry ID\n"
           "  push purge --older-than-days N    sent and failed deliveries\n"
           "  mail list | mail retry NAME.eml | mail purge NAME.eml\n"
           "  audit [--limit N]                 the operators' actions, newest first\n";
}

// Expects the words from the verb on, with `admin` and `--db` already removed: a leftover db
// option would be refused by the verbs' option checks.
int AdminCommand::run(const Settings& settings, const std::vector<std::string>& args)
{
    Words w(args);
    if (w.bad || w.positional.empty())
        return usageError();
    const std::string operatorName = w.option("operator").value_or(processUser());
    // `--operator` goes with any verb, so it is taken out before the verbs check their options.
    std::erase_if(w.options, [](const auto& o) { return o.first == "operator"; });
    // `--operator ""` would leave an audit entry that names nobody.
    if (operatorName.empty())
        return usageError();
    std::string error;
    const auto store = StoreOpener::open(settings, 1, error);
    if (!store) {
        std::cerr << error << "\n";
        return 1;
    }
    Action a(*store, operatorName);
    const std::string& verb = w.positional[0];
    // These four verbs read their own words, so they come before the id is parsed: `premium grant`
    // has no number as its second word.
    if (verb == "premium")
        return premium(a, w);
    if (verb == "push")
        return push(a, w);
    if (verb == "mail")
        return mail(a, settings, w);
    if (verb == "audit") {
        const auto limit = number(w.option("limit").value_or("100"));
        if (!limit || w.positional.size() != 1 || !w.only({"limit"}))
            return usageError();
        for (const auto& e : store->audit(static_cast<std::size_t>(*limit)))
            std::cout << e.id << "\t" << MySqlTime::format(e.at) << "\t" << e.operatorName << "\t" << e.action
                      << "\t" << e.target << "\t" << e.detail << "\n";
        return 0;
    }
    // The rest name one row by its id.
    const auto id = w.positional.size() == 2 ? number(w.positional[1]) : std::nullopt;
    // Also reached by an unknown verb without an id, and by extra words such as `delete-news 5 6`.
    if (!id)
        return usageError();
    const std::string idText = std::to_string(*id);
    if (verb == "delete-user") {
        const auto companies = w.option("companies");
        // There is no default for the companies: the operator has to choose between deleting them
        // and leaving them ownerless.
        if (!companies || (*companies != "delete" && *companies != "operator") || !w.only({"companies"}))
            return usageError();
        const std::string target = "user " + idText;
        const bool deleteCompanies = *companies == "delete";
        return Action::report(
            store->deleteAccount(
                *id, deleteCompanies,
                a.entry(verb, target, deleteCompanies ? "companies deleted" : "companies to the operator")),
            target + " is deleted" +
                (deleteCompanies ? " with their companies" : "; their companies have no owner"),
            target);
    }
    if (verb == "hide-company") {
        const auto reason = w.option("reason");
        if (!reason || reason->empty() || !w.only({"reason"}))
            return usageError();
        const std::string target = "company " + idText;
        // The reason goes both to the company and into the audit detail.
        return Action::report(store->setOperatorHidden(*id, *reason, a.entry(verb, target, *reason, *id)),
                              target + " is hidden: " + *reason, target);
    }
    // The two verbs with options are handled above; those below take none, so one check serves
    // them all. A new verb with options belongs above this line.
    if (!w.options.empty())
        return usageError();
    if (verb == "show-company") {
        const std::string target = "company " + idText;
        // The same store call as for hiding, with no reason in place of one.
        return Action::report(store->setOperatorHidden(*id, std::nullopt, a.entry(verb, target, {}, *id)),
                              target + " is shown as its owner's switch says", target);
    }
    if (verb == "delete-news") {
        const std::string target = "news " + idText;
        return Action::report(store->deleteNews(*id, a.entry(verb, target)), target + " is deleted", target);
    }
    if (verb == "disable-user" || verb == "enable-user") {
        const bool disable = verb == "disable-user";
        const std::string target = "user " + idText;
        return Action::report(store->setUserDisabled(*id, disable, a.entry(verb, target)),
                              target + (disable ? " is disabled; their logins ended" : " may log in again"),
                              target);
    }
    if (verb == "lift-message-limit") {
        const std::string target = "company " + idText;
        // Counted from now, so repeating the command gives 24 hours from the repeat, not 48 in
        // all.
        const std::int64_t until = std::time(nullptr) + kDay;
        return Action::report(
            store->liftMessageLimit(*id, until,
                                    a.entry(verb, target, "until " + MySqlTime::format(until), *id)),
            target + " may send messages beyond its limit until " + MySqlTime::format(until), target);
    }
    return usageError();
}
