/*
 * Records an owner's wish for premium and confirms it by mail. The token gives the user, the
 * user's companies are narrowed to those with the asked number, and each is put to the store,
 * which says whether the free days were granted. That flag travels beside its company into both
 * the mail text and the reply. The mail goes last, so it tells only what the store has accepted.
 */
#include "api/PremiumApi.h"

#include "api/MySqlTime.h"
#include "api/OwnerRequest.h"
#include "auth/OwnerCheck.h"
#include "config/Settings.h"
#include "log/ErrorLog.h"
#include "mail/MailText.h"
#include "mail/Outbox.h"
#include "store/Store.h"

#include <algorithm>
#include <ctime>

namespace {

// Builds the Czech and the English text in one pass and joins them at the end. A company without a
// grant is still listed, but with no end date.
std::string confirmation(const std::vector<std::pair<Company, bool>>& companies)
{
    std::string cs = "Dobrý den,\n\nděkujeme za zájem o Velmora premium. Brzy se vám ozveme.\n";
    std::string en = "Thank you for your interest in Velmora premium. We will contact you soon.\n";
    for (const auto& [company, granted] : companies) {
        // The owner's own texts, each kept to its line.
        const std::string name = MailText::line(company.nazev, 100);
        const std::string ico = MailText::line(company.ico, 20);
        cs += "\n" + name + " (IČO " + ico + ")";
        en += "\n" + name + " (" + ico + ")";
        if (granted) {
            cs += ": 10 dní premium zdarma, do " + company.premiumEndDate;
            en += ": 10 days of premium for free, until " + company.premiumEndDate;
        }
    }
    return cs + "\n\n---\n\n" + en + "\n";
}

} // namespace

void PremiumApi::install(Router& router)
{
    router.exact("/requestActivatePremium.php", [this](Request& r) { return this->request(r); });
}

Reply PremiumApi::request(const Request& request)
{
    ParamReader p(request.query);
    const std::string ico = OwnerRequest::text(p, "ico", 20);
    const std::string token = OwnerRequest::token(p);
    if (!p.ok())
        return Reply::error(400, p.error());
    Store& store = m_context.store;
    const auto userId = OwnerCheck::userOf(store, token);
    const auto user = userId ? store.user(*userId) : std::nullopt;
    if (!user)
        return OwnerRequest::notTheOwner();
    // The app names the company by its number alone; only the sender's own companies are looked at, and
    // a number that several of them share asks for each.
    std::vector<std::pair<Company, bool>> asked;
    for (auto& c : store.companiesOfOwner(user->id))
        if (c.ico == ico)
            asked.emplace_back(std::move(c), false);
    if (asked.empty())
        return OwnerRequest::notTheOwner();

    const std::int64_t now = std::time(nullptr);
    bool anyGranted = false;
    for (auto& [company, granted] : asked) {
        // Ten days on top of premium still running, so a trial never shortens a paid period.
        const auto end = MySqlTime::parse(company.premiumEndDate).value_or(0);
        // An unreadable or absent end date counts as 0, so the days start now. With now at
        // 1,000,000 and an end at 1,500,000, ten days give 1,500,000 + 864,000 = 2,364,000.
        const std::string freeEnd = MySqlTime::format(std::max(now, end) + PremiumApi::kFreeDays * 86400);
        const auto result = store.requestPremium(company.id, user->id, freeEnd);
        // An empty result is a failure, whereas false is a valid answer: no free days for this
        // company.
        if (!result)
            return Reply::error(503, "try again");
        granted = *result;
        // confirmation() prints this date, so it must be the new end.
        if (granted)
            company.premiumEndDate = freeEnd;
        anyGranted = anyGranted || granted;
    }
    const auto mailed = m_context.outbox.send(m_context.settings.mailFrom, user->email, "Velmora premium",
                                              confirmation(asked));
    if (mailed.empty()) {
        ErrorLog::write("premium: the confirmation for user " + std::to_string(user->id) +
                        " could not be written to the outbox");
        return Reply::error(503, "the confirmation mail could not be sent; the request is recorded");
    }
    // TRUE as soon as one of the companies got its days; the mail tells which.
    return Reply::form({{"free10days", anyGranted ? "TRUE" : "FALSE"}});
}
