#pragma once

#include "screen/account/FormScreen.h"

#include <QStringList>

class ILanguage;

// The language of the app, the tutorial shown again and the recent searches cleared. Nothing changes
// until a button is used; the language's and the tutorial's lead to the home screen, which is built anew
// in the chosen language.
class EditSettingsScreen : public FormScreen {
    Q_OBJECT
    QML_ELEMENT

    // The offered languages by their own names, and the one the pick list shows.
    Q_PROPERTY(QStringList languageNames READ languageNames CONSTANT)
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY languageIndexChanged)
    // The device holds recent searches to clear.
    Q_PROPERTY(bool hasRecentSearches READ hasRecentSearches NOTIFY recentSearchesChanged)

public:
    explicit EditSettingsScreen(QQuickItem* parent = nullptr);

    QStringList languageNames() const;
    int languageIndex() const { return m_languageIndex; }
    // Picking only records the choice.
    void setLanguageIndex(int index);

    bool hasRecentSearches() const;

    Q_INVOKABLE void tutorialPressed();
    // Clears them at once (and from the device's file) and says so; the screen stays.
    Q_INVOKABLE void clearRecentSearchesPressed();
    Q_INVOKABLE void savePressed();

signals:
    void languageIndexChanged();
    void recentSearchesChanged();

protected:
    QString formTitle() const override;
    QVariantMap formTexts() const override;
    void backArrowLeads() override;

private:
    // Starts as the current language, also one the list does not offer (which then shows the first).
    const ILanguage* m_chosen;
    int m_languageIndex = 0;
};
