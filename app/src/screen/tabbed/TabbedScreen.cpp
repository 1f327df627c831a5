#include "screen/tabbed/TabbedScreen.h"

#include "Main.h"
#include "data/AppState.h"

#include <QPointer>

TabbedScreen::TabbedScreen(int ownTab, QQuickItem* parent)
    : ScreenBase(parent)
    , m_ownTab(ownTab)
    , m_selectedTab(ownTab)
{
}

void TabbedScreen::initialize()
{
    build();
    startListeningForKeys();
}

void TabbedScreen::showHome(bool withSearch)
{
    // The home list takes a moment to build: the waiting icon is drawn first.
    QPointer<TabbedScreen> self(this);
    AppState::showAlertPostpone(QString(), QString(), [self, withSearch] {
        if (!self)
            return;
        // Search is the home screen's overlay, not a screen: the list opens with it shown, as a remembered
        // search reopens.
        if (withSearch)
            AppState::searchVisible = true;
        self->raise(Main::HOME_SCREEN);
    });
}

QString TabbedScreen::backTarget() const
{
    return Main::HOME_SCREEN;
}

bool TabbedScreen::backKeyPressed()
{
    stopListeningForKeys();
    raise(backTarget());
    return true;
}

void TabbedScreen::tabTouched(int tab)
{
    if (tab < 0 || tab >= TAB_COUNT)
        return;
    if (m_selectedTab != tab) {
        m_selectedTab = tab;
        emit selectedTabChanged();
    }
    if (tab == m_ownTab)
        return;
    switch (Tab(tab)) {
    case HOME_TAB:
        showHome(false);
        break;
    case MAP_TAB:
        raise(Main::MAP_SCREEN);
        break;
    case SEARCH_TAB:
        showHome(true);
        break;
    case FAVORITES_TAB:
        raise(Main::FAVORITES_SCREEN);
        break;
    case ACCOUNT_TAB:
        raise(AppState::loggedIn() ? Main::USER_SCREEN : Main::LOGIN_SCREEN);
        break;
    }
}
