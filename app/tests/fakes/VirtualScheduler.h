#pragma once

#include "platform/Scheduler.h"

#include <QList>

// A Scheduler on a virtual clock: nothing runs until the test advances time.
class VirtualScheduler final : public Scheduler {
public:
    explicit VirtualScheduler(QDateTime start = QDateTime(QDate(2026, 6, 15), QTime(12, 0)));

    TimerId singleShot(int ms, Task task) override;
    TimerId repeating(int ms, Task task) override;
    void cancel(TimerId id) override;
    QDateTime now() const override { return m_start.addMSecs(m_elapsedMs); }

    // Moves the clock forward, running every timer that falls due on the way, in time order.
    void advance(qint64 ms);
    qint64 elapsedMs() const { return m_elapsedMs; }
    int activeTimers() const { return int(m_timers.size()); }

private:
    struct Timer {
        TimerId id;
        qint64 dueMs;
        int intervalMs; // 0: one-shot
        Task task;
    };
    TimerId add(int ms, bool repeat, Task task);

    QDateTime m_start;
    qint64 m_elapsedMs = 0;
    QList<Timer> m_timers;
    TimerId m_nextId = 1;
};
