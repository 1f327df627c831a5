#pragma once

#include "Screen.h"
#include "platform/Scheduler.h"

// The splash picture and the waiting icon until the start-up loads are done (they say so; a poll every
// kPollMs is the fallback); then the home screen, or the
// detail screen when a company was selected meanwhile (by a push notification). When the loads have not
// finished after kGiveUpMs it says so and offers to try again, rather than waiting for ever.
class WaitingScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool stuck READ stuck NOTIFY stuckChanged)
    Q_PROPERTY(QString stuckText READ stuckText CONSTANT)
    Q_PROPERTY(QString tryAgainText READ tryAgainText CONSTANT)

public:
    static constexpr int kPollMs = 100;
    static constexpr int kGiveUpMs = 20000;

    explicit WaitingScreen(QQuickItem* parent = nullptr);
    ~WaitingScreen() override;

    bool stuck() const { return m_stuck; }
    QString stuckText() const;
    QString tryAgainText() const;
    // Starts the start-up loads again and waits anew.
    Q_INVOKABLE void tryAgain();

signals:
    void stuckChanged();

protected:
    void componentComplete() override;

private:
    void startWaiting();
    void poll();
    void stopTimers();

    Scheduler::TimerId m_poll = 0;
    Scheduler::TimerId m_giveUp = 0;
    bool m_stuck = false;
    bool m_movedOn = false;
};
