/*
 * Turns the current interface language into the phrases a screen reader speaks. The plain names
 * each fetch one text from the language object, looked up anew at every call, so nothing here has
 * to be told of a change of language. The rating and row phrases are put together from their
 * arguments, and companyRow() builds on rated(), so a row and its stars speak the same score.
 */
#include "visuals/AccessibleNames.h"

#include "data/languages/ILanguage.h"
#include "data/languages/L.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace {

const ILanguage& t()
{
    return L::current();
}

} // namespace

AccessibleNames::AccessibleNames(QObject* parent)
    : QObject(parent)
{
}

QString AccessibleNames::back() const { return t().BACK(); }
QString AccessibleNames::menu() const { return t().MENU(); }
QString AccessibleNames::closeMenu() const { return t().CLOSE_MENU(); }
QString AccessibleNames::search() const { return t().SEARCH(); }
QString AccessibleNames::clearSearch() const { return t().CLEAR_SEARCH(); }
QString AccessibleNames::scrollToTop() const { return t().SCROLL_TO_TOP(); }
QString AccessibleNames::listView() const { return t().LIST_VIEW(); }
QString AccessibleNames::mapView() const { return t().MAP_VIEW(); }
QString AccessibleNames::call() const { return t().CALL(); }
QString AccessibleNames::writeEmail() const { return t().WRITE_EMAIL(); }
QString AccessibleNames::openWeb() const { return t().OPEN_WEB(); }
// The service's name is the same in every language, so one text takes it as an argument.
QString AccessibleNames::openFacebook() const { return t().OPEN_ON_(QStringLiteral("Facebook")); }
QString AccessibleNames::openInstagram() const { return t().OPEN_ON_(QStringLiteral("Instagram")); }
QString AccessibleNames::openTwitter() const { return t().OPEN_ON_(QStringLiteral("Twitter")); }
QString AccessibleNames::showOnMap() const { return t().SHOW_ON_MAP(); }
QString AccessibleNames::follow() const { return t().FOLLOW(); }
QString AccessibleNames::followed() const { return t().FOLLOWED(); }
QString AccessibleNames::share() const { return t().SHARE(); }
QString AccessibleNames::enlargePicture() const { return t().ENLARGE_PICTURE(); }
QString AccessibleNames::offerPicture() const { return t().CURRENT_OFFER(); }
QString AccessibleNames::close() const { return t().CLOSE(); }
QString AccessibleNames::home() const { return t().HOME(); }
QString AccessibleNames::favorites() const { return t().FAVORITES(); }
QString AccessibleNames::account() const { return t().ACCOUNT(); }
QString AccessibleNames::refresh() const { return t().REFRESH(); }
QString AccessibleNames::favoritesMap() const { return t().FAVORITES_MAP(); }

QString AccessibleNames::rated(double score) const
{
    // Written as a negation so that NaN, for which every comparison is false, also counts as no
    // rating.
    if (!(score > 0))
        return t().NO_RATINGS_YET();
    // The stars show halves: so does the name.
    const double shown = std::round(score * 2) / 2;
    const QString language = L::currentLanguage();
    // English stands in for any language other than Czech and Spanish. A score of 3.26 doubles to
    // 6.52, rounds to 7 and is shown as 3.5: "3,5" in Czech, "3.5" in English. The 'g' format
    // drops a trailing zero, so 4.0 is read as "4".
    const QLocale locale(language == L::CZECH     ? QLocale::Czech
                         : language == L::SPANISH ? QLocale::Spanish
                                                  : QLocale::English);
    return t().RATED_OF_(locale.toString(shown, 'g', 2));
}

QString AccessibleNames::rate(int stars) const
{
    return t().RATE_OF_(stars);
}

QString AccessibleNames::companyRow(const QString& name, const QString& distance, double score,
                                    const QString& offer) const
{
    // A blank distance and offer leave just the name and the rating, with no stray commas.
    // simplified() also turns line breaks inside a text into single spaces.
    QStringList parts;
    for (const QString& part : {name, distance, rated(score), offer}) {
        if (!part.trimmed().isEmpty())
            parts.append(part.simplified());
    }
    return parts.join(QStringLiteral(", "));
}
