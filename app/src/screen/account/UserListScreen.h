#pragma once

#include "screen/tabbed/TabbedScreen.h"

#include <QVariantList>

// The logged-in owner's companies, nearest first, as the home list draws them; the header has no tabs,
// only a back button to the user screen. A tapped company becomes the edited one and opens in its edit hub.
class UserListScreen : public TabbedScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ stripTitle CONSTANT)
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    static inline const QString TITLE = QStringLiteral("Moje firmy");

    explicit UserListScreen(QQuickItem* parent = nullptr);

    QString stripTitle() const { return TITLE; }
    QVariantList items() const { return m_items; }
    int selectedIndex() const { return m_selectedIndex; }

    // The list's selection moved to the row at `index`; a row already selected raises nothing again.
    Q_INVOKABLE void rowSelected(int index);
    // The back button (when its touch begins).
    Q_INVOKABLE void backButtonPressed();

signals:
    void itemsChanged();
    void selectedIndexChanged();

protected:
    void build() override;
    QString backTarget() const override;

private:
    QVariantList m_items;
    int m_selectedIndex = -1;
};
