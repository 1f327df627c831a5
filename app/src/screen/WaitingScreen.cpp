/*
 * Waits for the start-up loads, then raises the next screen once. The loads' end signal and a
 * repeating timer both lead to poll(), and a one-shot timer marks the wait as stuck.
 */
#include "screen/WaitingScreen.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/StartupProgress.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "platform/Platform.h"

WaitingScreen::WaitingScreen(QQuickItem* parent)
    : Screen(parent)
{
}

WaitingScreen::~WaitingScreen()
{
    stopTimers();
}

void WaitingScreen::componentComplete()
{
    Screen::componentComplete();
    // The loads report their end, so the screen moves on in the same event; the poll stays as a fallback.
    connect(&AppState::startupProgress(), &StartupProgress::loadsDone, this, &WaitingScreen::poll);
    startWaiting();
}

void WaitingScreen::startWaiting()
{
    Scheduler& scheduler = *AppState::platform().scheduler;
    AppState::showAlert(QString(), QString());
    m_poll = scheduler.repeating(kPollMs, [this] { poll(); });
    m_giveUp = scheduler.singleShot(kGiveUpMs, [this] {
        // The poll keeps running after this, so loads that finish late still move the screen on.
        m_giveUp = 0;
        AppState::removeAlert();
        m_stuck = true;
        emit stuckChanged();
    });
}

void WaitingScreen::poll()
{
    // Signal and timer can both call this; the flag lets only the first ready call raise a screen.
    if (m_movedOn || !AppState::ready())
        return;
    m_movedOn = true;
    stopTimers();
    AppState::removeAlert();
    raise(AppState::getSelectedDetail() != -1 ? Main::DETAIL_SCREEN : Main::HOME_SCREEN);
}

void WaitingScreen::tryAgain()
{
    // The poll outlives the give-up; without this, startWaiting() would overwrite its id and leave
    // it running beside the new one.
    stopTimers();
    m_stuck = false;
    emit stuckChanged();
    AppState::loadAllData();
    startWaiting();
}

void WaitingScreen::stopTimers()
{
    Scheduler& scheduler = *AppState::platform().scheduler;
    scheduler.cancel(m_poll);
    scheduler.cancel(m_giveUp);
    m_poll = 0;
    m_giveUp = 0;
}

QString WaitingScreen::stuckText() const
{
    return L::current().SERVER_ERROR();
}

QString WaitingScreen::tryAgainText() const
{
    return L::current().TRY_AGAIN();
}
