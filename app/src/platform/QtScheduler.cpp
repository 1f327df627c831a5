#include "platform/QtScheduler.h"

#include <QTimer>
#include <algorithm>

QtScheduler::~QtScheduler()
{
    qDeleteAll(m_timers);
}

Scheduler::TimerId QtScheduler::singleShot(int ms, Task task)
{
    return start(ms, false, std::move(task));
}

Scheduler::TimerId QtScheduler::repeating(int ms, Task task)
{
    return start(ms, true, std::move(task));
}

Scheduler::TimerId QtScheduler::start(int ms, bool repeat, Task task)
{
    const TimerId id = m_nextId++;
    auto* timer = new QTimer;
    timer->setSingleShot(!repeat);
    // As on the virtual clock: a delay below zero means now, and a repeat needs at least a millisecond
    // (QTimer would refuse a negative interval and never fire).
    timer->setInterval(repeat ? std::max(ms, 1) : std::max(ms, 0));
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, repeat, task = std::move(task)] {
        if (!repeat)
            cancel(id);
        task();
    });
    m_timers.insert(id, timer);
    timer->start();
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    if (QTimer* timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater(); // the timer may be the one whose timeout is running now
    }
}

QDateTime QtScheduler::now() const
{
    return QDateTime::currentDateTime();
}
