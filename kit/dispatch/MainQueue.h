#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace kit {

// A moment on the main queue's clock, in seconds.
struct DispatchTime {
    double seconds = 0;

    static DispatchTime now();
    DispatchTime operator+(double delta) const { return { seconds + delta }; }
    auto operator<=>(const DispatchTime&) const = default;
};

// The main queue: work that runs later on the main thread, in deadline order and, for equal deadlines,
// in the order it was added. In the app it runs on Qt's event loop with the steady clock; tests switch it
// to a manual clock that only advance() moves, so no test sleeps.
class MainQueue {
public:
    using Task = std::function<void()>;

    static MainQueue& main();

    void async(Task task);
    void asyncAfter(DispatchTime deadline, Task task);

    DispatchTime now() const;

    // Test clock. useManualClock() starts it at zero with nothing pending; runPending() runs the work that
    // is due now (also work that it adds and that is due); advance() moves the clock step by step through
    // each deadline up to now + seconds, running what falls due.
    void useManualClock();
    bool usesManualClock() const;
    void runPending();
    void advance(double seconds);
    std::size_t pendingCount() const;

    ~MainQueue();

private:
    MainQueue();
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace kit
