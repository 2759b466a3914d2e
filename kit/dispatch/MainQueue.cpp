#include "kit/dispatch/MainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kit {

struct MainQueue::State {
    struct Entry {
        DispatchTime deadline;
        std::uint64_t sequence;
        Task task;
    };
    std::vector<Entry> entries; // unsorted; the queue is short
    std::uint64_t nextSequence = 0;
    bool manual = false;
    double manualNow = 0;
    QElapsedTimer steady;
    QTimer* timer = nullptr;

    double clock() const { return manual ? manualNow : static_cast<double>(steady.nsecsElapsed()) / 1e9; }

    // Takes the earliest entry due at `now`, if any.
    bool takeDue(double now, Task& out)
    {
        auto due = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->deadline.seconds > now)
                continue;
            if (due == entries.end() || it->deadline < due->deadline
                || (it->deadline == due->deadline && it->sequence < due->sequence))
                due = it;
        }
        if (due == entries.end())
            return false;
        out = std::move(due->task);
        entries.erase(due);
        return true;
    }

    std::optional<double> earliest() const
    {
        if (entries.empty())
            return std::nullopt;
        auto it = std::min_element(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.deadline < b.deadline; });
        return it->deadline.seconds;
    }
};

MainQueue::MainQueue()
    : m_state(std::make_unique<State>())
{
    m_state->steady.start();
}

MainQueue::~MainQueue() = default;

MainQueue& MainQueue::main()
{
    static MainQueue queue;
    return queue;
}

DispatchTime DispatchTime::now()
{
    return MainQueue::main().now();
}

DispatchTime MainQueue::now() const
{
    return {m_state->clock()};
}

void MainQueue::async(Task task)
{
    asyncAfter(now(), std::move(task));
}

void MainQueue::asyncAfter(DispatchTime deadline, Task task)
{
    m_state->entries.push_back({deadline, m_state->nextSequence++, std::move(task)});
    if (m_state->manual || !QCoreApplication::instance())
        return;
    // On the event loop: one single-shot timer, aimed at the earliest deadline.
    if (!m_state->timer) {
        m_state->timer = new QTimer(QCoreApplication::instance());
        m_state->timer->setSingleShot(true);
        m_state->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_state->timer, &QTimer::timeout, [this] {
            runPending();
            if (auto next = m_state->earliest()) {
                double wait = std::max(0.0, *next - m_state->clock());
                m_state->timer->start(static_cast<int>(std::ceil(wait * 1000)));
            }
        });
    }
    double wait = std::max(0.0, *m_state->earliest() - m_state->clock());
    int millis = static_cast<int>(std::ceil(wait * 1000));
    if (!m_state->timer->isActive() || m_state->timer->remainingTime() > millis)
        m_state->timer->start(millis);
}

void MainQueue::useManualClock()
{
    m_state->manual = true;
    m_state->manualNow = 0;
    m_state->entries.clear();
    if (m_state->timer)
        m_state->timer->stop();
}

bool MainQueue::usesManualClock() const
{
    return m_state->manual;
}

void MainQueue::runPending()
{
    Task task;
    while (m_state->takeDue(m_state->clock(), task)) {
        Task running = std::move(task);
        running();
    }
}

void MainQueue::advance(double seconds)
{
    double target = m_state->manualNow + seconds;
    runPending();
    while (auto next = m_state->earliest()) {
        if (*next > target)
            break;
        m_state->manualNow = std::max(m_state->manualNow, *next);
        runPending();
    }
    m_state->manualNow = target;
    runPending();
}

std::size_t MainQueue::pendingCount() const
{
    return m_state->entries.size();
}

} // namespace kit
