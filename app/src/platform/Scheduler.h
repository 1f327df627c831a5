#pragma once

#include <QDateTime>

#include <functional>

// Behaviour timers and the wall clock. Everything that waits (alerts, polls, delayed show) goes through
// here, so tests drive it on a virtual clock.
class Scheduler {
public:
    using TimerId = int;
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;
    // Runs `task` once after `ms` milliseconds; the id can cancel it before it runs.
    virtual TimerId singleShot(int ms, Task task) = 0;
    // Runs `task` every `ms` milliseconds until cancelled.
    virtual TimerId repeating(int ms, Task task) = 0;
    // Cancelling an unknown or finished timer does nothing. A task may cancel its own timer.
    virtual void cancel(TimerId id) = 0;
    // The current date and time.
    virtual QDateTime now() const = 0;
};
