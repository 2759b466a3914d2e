#include "kit/dispatch/MainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit {

struct MainQueue::State {
    struct Entry {
        DispatchTime deadline;
        Task task;
    };
    // In the order added (erasing keeps it), so that the first of equal deadlines is the oldest; otherwise
    // unsorted, as the queue is short.
    std::vector<Entry> entries;
    bool manual = false;
    // The manual clock counts whole nanoseconds, so that steps add up exactly: ten steps of 0.1 s reach a
    // deadline 1 s ahead, which a sum of doubles (0.9999999999999999) would miss.
    std::int64_t manualNanos = 0;
    QElapsedTimer steady;
    QTimer* timer = nullptr;

    static std::int64_t toNanos(double seconds)
    {
        constexpr double limit = 9.2e18;
        double nanos = seconds * 1e9;
        if (!(nanos < limit))
            return nanos != nanos ? 0 : INT64_MAX; // NaN counts as now
        if (nanos <= -limit)
            return -INT64_MAX;
        return std::llround(nanos);
    }

    double clock() const { return static_cast<double>(manual ? manualNanos : steady.nsecsElapsed()) / 1e9; }

    bool isDue(const Entry& entry, double now) const
    {
        return manual ? toNanos(entry.deadline.seconds) <= manualNanos : entry.deadline.seconds <= now;
    }

    // Takes the earliest entry due at `now`, if any; of equal deadlines, the one added first.
    bool takeDue(double now, Task& out)
    {
        auto due = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (isDue(*it, now) && (due == entries.end() || it->deadline < due->deadline))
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

    // Whole milliseconds from now until `deadline`, at least zero: the event loop's timer interval.
    int millisUntil(double deadline) const
    {
        return static_cast<int>(std::ceil(std::max(0.0, deadline - clock()) * 1000));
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
    return { m_state->clock() };
}

void MainQueue::async(Task task)
{
    asyncAfter(now(), std::move(task));
}

void MainQueue::asyncAfter(DispatchTime deadline, Task task)
{
    m_state->entries.push_back({ deadline, std::move(task) });
    if (m_state->manual || !QCoreApplication::instance())
        return;
    // On the event loop: one single-shot timer, aimed at the earliest deadline.
    if (!m_state->timer) {
        m_state->timer = new QTimer(QCoreApplication::instance());
        m_state->timer->setSingleShot(true);
        m_state->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_state->timer, &QTimer::timeout, [this] {
            runPending();
            if (auto next = m_state->earliest())
                m_state->timer->start(m_state->millisUntil(*next));
        });
    }
    int millis = m_state->millisUntil(*m_state->earliest());
    if (!m_state->timer->isActive() || m_state->timer->remainingTime() > millis)
        m_state->timer->start(millis);
}

void MainQueue::useManualClock()
{
    m_state->manual = true;
    m_state->manualNanos = 0;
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
    // The clock never runs backwards.
    std::int64_t target = m_state->manualNanos + std::max<std::int64_t>(0, State::toNanos(seconds));
    runPending();
    while (auto next = m_state->earliest()) {
        std::int64_t deadline = State::toNanos(*next);
        if (deadline > target)
            break;
        m_state->manualNanos = std::max(m_state->manualNanos, deadline);
        runPending();
    }
    m_state->manualNanos = target;
    runPending();
}

std::size_t MainQueue::pendingCount() const
{
    return m_state->entries.size();
}

} // namespace kit
