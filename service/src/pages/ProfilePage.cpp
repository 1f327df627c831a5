/*
 * Builds the public HTML page of a company. render() collects Open Graph tags for link previews in
 * the head and the filled-in details in the body, then passes both to Html::page(). In the body,
 * company texts go through Html::escape() and addresses for src and href through Html::safeUrl(),
 * whose empty result leaves out the picture or the link.
 */
#include "pages/ProfilePage.h"

#include "http/PublicUrl.h"
#include "pages/Html.h"

#include <array>

namespace {

// The value is escaped because it sits inside a quoted attribute. The property is inserted as it
// is, so pass literals.
std::string meta(const char* property, const std::string& value)
{
    return std::string("<meta property=\"") + property + "\" content=\"" + Html::escape(value) + "\">";
}

std::string link(const std::string& url, const std::string& label)
{
    std::string href = Html::safeUrl(url.starts_with("http") ? url : "http://" + url);
    if (href.empty())
        return Html::escape(label);
    return "<a href=\"" + href + "\" rel=\"nofollow noopener\">" + Html::escape(label) + "</a>";
}

} // namespace

std::string ProfilePage::render(const Company& c, const std::vector<OpeningDay>& week,
                                const std::string& baseUrl, const std::string& pageUrl)
{
    // The first text that is filled in wins: nabidkaText, then info, then street and town. It
    // serves both og:description and the plain description tag.
    const std::string description = !c.nabidkaText.empty() ? c.nabidkaText
                                    : !c.info.empty()      ? c.info
                                                           : c.ulice + ", " + c.mesto;
    // The preview prefers nabidkaUrl and falls back to urlImg, while the body below shows the two
    // separately.
    const std::string picture = PublicUrl::absolute(!c.nabidkaUrl.empty() ? c.nabidkaUrl : c.urlImg, baseUrl);
    std::string head;
    head += meta("og:type", "business.business");
    head += meta("og:site_name", "Velmora");
    head += meta("og:title", c.nazev);
    head += meta("og:description", description);
    head += meta("og:url", pageUrl);
    if (!picture.empty())
        head += meta("og:image", picture);
    head += "<meta name=\"description\" content=\"" + Html::escape(description) + "\">";

    std::string body = "<main>";
    const std::string logo = Html::safeUrl(PublicUrl::absolute(c.urlImg, baseUrl));
    if (!logo.empty())
        body += "<img src=\"" + logo +
                "\" alt=\"\" width=\"96\" height=\"96\" style=\"border-radius:50%;float:right\">";
    body += "<h1>" + Html::escape(c.nazev) + "</h1>";
    if (!c.kategorie.empty())
        body += "<p><b>" + Html::escape(c.kategorie) + "</b></p>";
    if (!c.nabidkaText.empty())
        body +=
            "<p style=\"background:#e0672b;color:#fff;padding:.7em\">" + Html::escape(c.nabidkaText) + "</p>";
    const std::string offerPicture = Html::safeUrl(PublicUrl::absolute(c.nabidkaUrl, baseUrl));
    if (!offerPicture.empty())
        body += "<img src=\"" + offerPicture + "\" alt=\"\" style=\"width:100%\">";
    if (!c.info.empty())
        body += "<p>" + Html::escape(c.info) + "</p>";
    body +=
        "<p>" + Html::escape(c.ulice) + "<br>" + Html::escape(c.psc) + " " + Html::escape(c.mesto) + "</p>";
    if (!c.telefon.empty())
        body += "<p>☎ " + Html::escape(c.telefon) + "</p>";
    if (!c.www.empty())
        body += "<p>" + link(c.www, c.www) + "</p>";
    static constexpr std::array<const char*, 7> kDays = {"Po", "Út", "St", "Čt", "Pá", "So", "Ne"};
    // The first day decides for the whole week: if both its times are empty, the hours count as
    // not given and there is no table.
    if (!week.empty() && !(week[0].from.empty() && week[0].until.empty())) {
        body += "<table>";
        // Stops at 7 because kDays has no more names; week[0] is shown as Po.
        for (std::size_t d = 0; d < week.size() && d < 7; ++d) {
            const auto& day = week[d];
            // Equal times mean closed, and two empty ones are equal as well. Otherwise 08:00 and
            // 17:00 give "08:00 – 17:00".
            const std::string hours =
                day.from == day.until ? std::string("zavřeno") : day.from + " – " + day.until;
            body += std::string("<tr><td>") + kDays[d] + "</td><td>" + Html::escape(hours) + "</td></tr>";
        }
        body += "</table>";
    }
    body += "<p><small>Velmora</small></p></main>";
    return Html::page(c.nazev + " | Velmora", head, body);
}

// Takes no arguments, so the page cannot echo what was asked for.
std::string ProfilePage::notFound()
{
    return Html::page("Velmora", "",
                      "<main><h1>Velmora</h1><p>Tato firma tu není. / This company is not here.</p></main>");
}
