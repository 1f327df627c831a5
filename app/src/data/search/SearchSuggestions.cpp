#include "data/search/SearchSuggestions.h"

#include "data/AppState.h"
#include "platform/Platform.h"

#include <memory>

SearchSuggestions::SearchSuggestions(Shown shown)
    : m_shown(std::move(shown))
{
}

SearchSuggestions::~SearchSuggestions()
{
    *m_alive = false;
    if (m_pause != 0)
        AppState::platform().scheduler->cancel(m_pause);
}

void SearchSuggestions::textTyped(const QString& text)
{
    // The suggestions shown stay while the next ones are asked for, so the list does not flicker with
    // every letter; any answer still on its way is for an older text now.
    stopWaiting();
    const QString asked = text.trimmed();
    if (asked.isEmpty()) {
        show({});
        return;
    }
    m_pause = AppState::platform().scheduler->singleShot(kPauseMs, [this, asked] {
        m_pause = 0;
        ask(asked);
    });
}

void SearchSuggestions::cancel()
{
    stopWaiting();
    show({});
}

void SearchSuggestions::stopWaiting()
{
    ++m_generation;
    if (m_pause != 0) {
        AppState::platform().scheduler->cancel(m_pause);
        m_pause = 0;
    }
}

void SearchSuggestions::show(const QVariantList& suggestions)
{
    if (m_shown)
        m_shown(suggestions);
}

void SearchSuggestions::ask(const QString& text)
{
    const int generation = m_generation;
    AppState::loadSuggestions(text, [this, generation, alive = m_alive](const QVariantList& suggestions) {
        if (!*alive || generation != m_generation)
            return;
        show(suggestions.mid(0, kShown));
    });
}
