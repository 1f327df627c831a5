#pragma once

#include "screen/account/FormScreen.h"

#include <QStringList>

class ILanguage;

// The language of the app and the tutorial shown again. Nothing changes until a button is used; both
// lead to the home screen, which is built anew in the chosen language.
class EditSettingsScreen : public FormScreen {
    Q_OBJECT
    QML_ELEMENT

    // The offered languages by their own names, and the one the pick list shows.
    Q_PROPERTY(QStringList languageNames READ languageNames CONSTANT)
    Q_PROPERTY(int languageIndex READ languageIndex WRITE setLanguageIndex NOTIFY languageIndexChanged)

public:
    explicit EditSettingsScreen(QQuickItem* parent = nullptr);

    QStringList languageNames() const;
    int languageIndex() const { return m_languageIndex; }
    // Picking only records the choice.
    void setLanguageIndex(int index);

    Q_INVOKABLE void tutorialPressed();
    Q_INVOKABLE void savePressed();

signals:
    void languageIndexChanged();

protected:
    QString formTitle() const override;
    QVariantMap formTexts() const override;
    void backArrowLeads() override;

private:
    // Starts as the current language, also one the list does not offer (which then shows the first).
    const ILanguage* m_chosen;
    int m_languageIndex = 0;
};
