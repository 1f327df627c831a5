#pragma once

#include "screen/tabbed/TabbedScreen.h"

// The logged-in owner's account page: the company list, a new company, the password change and the
// logout, with the app's version under them. Its texts are fixed Czech in every language.
class UserScreen : public TabbedScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ stripTitle CONSTANT)
    Q_PROPERTY(QStringList buttonLabels READ buttonLabels CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)

public:
    static inline const QString TITLE = QStringLiteral("Sekce pro obchodníky");

    explicit UserScreen(QQuickItem* parent = nullptr);

    QString stripTitle() const { return TITLE; }
    static QStringList buttonLabels();
    static QString versionLine();
    // The button at `index` of buttonLabels was pressed.
    Q_INVOKABLE void buttonPressed(int index);

protected:
    void build() override;
};
