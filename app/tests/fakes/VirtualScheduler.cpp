/*
 * Runs timers on a clock that moves only in advance(). Each pass picks the earliest due timer,
 * sets the clock to its due time and then runs its task, so now() is right inside the task and
 * timers started there can still fire in the same call.
 */
#include "fakes/VirtualScheduler.h"

#include <algorithm>

VirtualScheduler::VirtualScheduler(QDateTime start)
    : m_start(std::move(start))
{
}

Scheduler::TimerId VirtualScheduler::singleShot(int ms, Task task)
{
    return add(ms, false, std::move(task));
}

Scheduler::TimerId VirtualScheduler::repeating(int ms, Task task)
{
    return add(ms, true, std::move(task));
}

Scheduler::TimerId VirtualScheduler::add(int ms, bool repeat, Task task)
{
    const TimerId id = m_nextId++;
    // A repeating interval is at least 1, because 0 marks a one-shot.
    m_timers.append({id, m_elapsedMs + std::max(ms, 0), repeat ? std::max(ms, 1) : 0, std::move(task)});
    return id;
}

void VirtualScheduler::cancel(TimerId id)
{
    m_timers.removeIf([id](const Timer& timer) { return timer.id == id; });
}

void VirtualScheduler::advance(qint64 ms)
{
    const qint64 end = m_elapsedMs + ms;
    for (;;) {
        // The earliest due timer; among equals the one started first.
        auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.id < b.id;
        });
        if (next == m_timers.end() || next->dueMs > end)
            break;
        m_elapsedMs = next->dueMs;
        // Copied, and the list updated first, because the task may change m_timers and invalidate
        // the iterator.
        Task task = next->task;
        if (next->intervalMs == 0)
            m_timers.erase(next);
        else
            next->dueMs += next->intervalMs;
        task(); // may start or cancel timers, this one included
    }
    m_elapsedMs = end;
}
