#pragma once

#include "Screen.h"
#include "data/ScreenManager.h"

#include <QPointer>
#include <QQuickItem>
#include <QStringList>

// The root of the display tree and the screen navigator: every screen is registered under its screen id
// with its event map, the ids that screen may move to. A screen is built anew each time it is shown.
class Main : public QQuickItem, public ScreenManager {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY currentScreenChanged)
    // The waiting screen is shown: its launch picture stays bright under the waiting icon.
    Q_PROPERTY(bool starting READ starting NOTIFY currentScreenChanged)

public:
    static const QString WAITING_SCREEN;
    static const QString HOME_SCREEN;
    static const QString DETAIL_SCREEN;
    static const QString MAP_SCREEN;
    static const QString FAVORITES_SCREEN;
    static const QString LOGIN_SCREEN;
    static const QString REGISTRATION_SCREEN;
    static const QString CHANGE_PASS_SCREEN;
    static const QString USER_SCREEN;
    static const QString USER_LIST_SCREEN;
    static const QString SETTINGS_SCREEN;
    static const QString EDIT_ITEM_HUB_SCREEN;
    static const QString EDIT_BASIC_INFO_SCREEN;
    static const QString EDIT_CONTACTS_SCREEN;
    static const QString EDIT_SOCIAL_SCREEN;
    static const QString EDIT_COMPANY_ADDRESS_SCREEN;
    static const QString EDIT_OPENING_HOURS_SCREEN;
    static const QString EDIT_COMPANY_PICTURE_SCREEN;
    static const QString EDIT_COMPANY_OFFER_SCREEN;
    static const QString SEND_PUSH_SCREEN;
    static const QString ACTIVATE_PREMIUM_SCREEN;
    static const QString NEW_ITEM_SCREEN;
    static const QString FAVORITES_MAP_SCREEN;
    // Ids that appear in event maps but have no screen.
    static const QString SEARCH_SCREEN;
    static const QString EDIT_ITEM_SCREEN;

    static const QStringList WAITING_SCREEN_EVENTS;
    static const QStringList HOME_SCREEN_EVENTS;
    static const QStringList DETAIL_SCREEN_EVENTS;
    static const QStringList LOGIN_SCREEN_EVENTS;
    static const QStringList REGISTRATION_SCREEN_EVENTS;
    static const QStringList FAVORITES_SCREEN_EVENTS;
    static const QStringList MAP_SCREEN_EVENTS;
    static const QStringList USER_SCREEN_EVENTS;
    static const QStringList CHANGE_PASS_SCREEN_EVENTS;
    static const QStringList USER_LIST_SCREEN_EVENTS;
    static const QStringList EDIT_ITEM_HUB_SCREEN_EVENTS;

    struct ScreenEntry {
        QString id;
        QString className; // the screen's view is qml/<className>.qml
        const QStringList* events;
    };
    static const QList<ScreenEntry>& screens();
    static const ScreenEntry* entryOf(const QString& id);
    // The address of the screen's view, or an empty address while the screen has no view yet.
    static QUrl viewOf(const QString& id);

    explicit Main(QQuickItem* parent = nullptr);
    ~Main() override;

    // Shows the registered screen with that id at once, whatever the current screen's map says.
    Q_INVOKABLE void showScreen(const QString& screen) override;
    QString currentScreen() const { return m_current; }
    bool starting() const { return m_current == WAITING_SCREEN; }
    QStringList history() const { return m_history; }
    Screen* currentScreenItem() const { return m_currentItem; }

    // The view tells the navigator which item it built for the screen it was asked to show.
    Q_INVOKABLE void screenCreated(QQuickItem* item);

signals:
    void currentScreenChanged();
    // Asks the view to replace the shown screen with `view`, sliding back or forward (or at once).
    void navigate(const QUrl& view, bool back, bool animated);

protected:
    void componentComplete() override;

private:
    void onScreenEvent(const QString& type);

    QString m_current;
    QStringList m_history;
    QPointer<Screen> m_currentItem;
    QMetaObject::Connection m_eventConnection;
};
