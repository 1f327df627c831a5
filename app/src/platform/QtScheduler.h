/*
 * Keeps running timers in a table by id, so a caller holds a number and not a QTimer.
 */
#pragma once

#include "platform/Scheduler.h"

#include <QHash>

class QTimer;

// Scheduler over QTimer on the main thread.
class QtScheduler final : public Scheduler {
public:
    ~QtScheduler() override;

    TimerId singleShot(int ms, Task task) override;
    TimerId repeating(int ms, Task task) override;
    void cancel(TimerId id) override;
    QDateTime now() const override;

private:
    TimerId start(int ms, bool repeat, Task task);

    // Owned here; cancel removes the entry before the timer is deleted.
    QHash<TimerId, QTimer*> m_timers;
    TimerId m_nextId = 1;
};
