#pragma once

#include "platform/Scheduler.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

// Asks the service what the text being typed may become, once the typing pauses for kPauseMs, and hands on
// only the answer to the newest text: a late answer for an older text is dropped, so it never replaces
// what belongs to a newer one. A failed answer gives no suggestions; nothing waits for it.
class SearchSuggestions {
public:
    static constexpr int kPauseMs = 200;
    static constexpr int kShown = 8;

    using Shown = std::function<void(const QVariantList& suggestions)>;

    explicit SearchSuggestions(Shown shown);
    ~SearchSuggestions();
    SearchSuggestions(const SearchSuggestions&) = delete;
    SearchSuggestions& operator=(const SearchSuggestions&) = delete;

    // The text in the box changed; an empty text shows no suggestions at once, another is asked for after
    // the pause.
    void textTyped(const QString& text);
    // The search ran or the box closed: whatever is asked or waited for no longer shows.
    void cancel();

private:
    void stopWaiting();
    void show(const QVariantList& suggestions);
    void ask(const QString& text);

    Shown m_shown;
    Scheduler::TimerId m_pause = 0;
    // Raised by every change; an answer counts only while its number is the newest.
    int m_generation = 0;
    // Lets an answer that arrives after this object is gone find that out.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
