#include "screen/TabbedScreen.h"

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
    case HOME_TAB: {
        // The home list takes a moment to build: the waiting icon is drawn first.
        QPointer<TabbedScreen> self(this);
        AppState::showAlertPostpone(QString(), QString(), [self] {
            if (self)
                self->raise(Main::HOME_SCREEN);
        });
        break;
    }
    case MAP_TAB: raise(Main::MAP_SCREEN); break;
    // No screen has this id (search is the frame's overlay), so the screen stays with the tab marked.
    case SEARCH_TAB: raise(Main::SEARCH_SCREEN); break;
    case FAVORITES_TAB: raise(Main::FAVORITES_SCREEN); break;
    case ACCOUNT_TAB: raise(AppState::loggedIn() ? Main::USER_SCREEN : Main::LOGIN_SCREEN); break;
    }
}
