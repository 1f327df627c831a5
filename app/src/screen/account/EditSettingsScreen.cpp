/*
 * Keeps a picked language in m_chosen, apart from the current one, until savePressed makes it
 * current. m_languageIndex is only the row the pick list shows. The tutorial button and the back
 * arrow raise the home screen without touching the language, so a pick is lost there. Clearing the
 * recent searches works at once and leaves the pick alone.
 */
#include "screen/account/EditSettingsScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/ViewHistory.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/search/RecentSearches.h"
#include "screen/overlay/TutorialOverlay.h"

EditSettingsScreen::EditSettingsScreen(QQuickItem* parent)
    : FormScreen(parent)
    , m_chosen(&L::current())
{
    // indexOf gives -1 for a language the list lacks; max turns that into row 0, while m_chosen
    // keeps the real language.
    m_languageIndex = std::max(0, int(L::languages().indexOf(m_chosen)));
}

QStringList EditSettingsScreen::languageNames() const
{
    QStringList names;
    for (const ILanguage* language : L::languages())
        names.append(language->toString());
    return names;
}

void EditSettingsScreen::setLanguageIndex(int index)
{
    const QList<const ILanguage*> languages = L::languages();
    // Judged by the table, not the index: a current language the list does not offer shows as the first
    // item, which must still be pickable.
    if (index < 0 || index >= languages.size() || languages[index] == m_chosen)
        return;
    m_languageIndex = index;
    m_chosen = languages[index];
    emit languageIndexChanged();
}

QString EditSettingsScreen::formTitle() const
{
    return L::current().SETTINGS();
}

QVariantMap EditSettingsScreen::formTexts() const
{
    const ILanguage& t = L::current();
    return {{QStringLiteral("LANGUAGE"), t.LANGUAGE()},
            {QStringLiteral("RESET_TUTORIAL"), t.RESET_TUTORIAL()},
            {QStringLiteral("CLEAR_RECENT_SEARCHES"), t.CLEAR_RECENT_SEARCHES()},
            {QStringLiteral("SAVE_CHANGES"), t.SAVE_CHANGES()}};
}

void EditSettingsScreen::tutorialPressed()
{
    // A language picked but not saved is dropped.
    ViewHistory::unregisterView(TutorialOverlay::VIEW_NAME);
    raise(Main::HOME_SCREEN);
}

bool EditSettingsScreen::hasRecentSearches() const
{
    return !RecentSearches::list().isEmpty();
}

void EditSettingsScreen::clearRecentSearchesPressed()
{
    RecentSearches::clear();
    // hasRecentSearches reads the store on each call, so a bound view learns of the emptied list
    // only through this signal.
    emit recentSearchesChanged();
    AppState::showAlert(L::current().RECENT_SEARCHES_CLEARED(), QString(), 3000);
}

void EditSettingsScreen::savePressed()
{
    // Has to come before the raise, or the home screen would take its texts from the old language.
    m_chosen->setAsCurrent();
    raise(Main::HOME_SCREEN);
}

void EditSettingsScreen::backArrowLeads()
{
    raise(Main::HOME_SCREEN);
}
