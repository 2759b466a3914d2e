/*
 * Drives the process-wide main queue on its manual clock, where added work waits until runPending
 * or advance runs it. The fixture's recorder notes each task's name and the clock reading as it
 * runs, and the tests compare both with what the deadlines call for. Of these two calls only
 * advance moves the time. The queue outlives each test, so the fixture resets it with
 * useManualClock before and after.
 */
#include "kit/dispatch/MainQueue.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kit::DispatchTime;
using kit::MainQueue;

// Each test starts on a fresh manual clock at zero with nothing pending, and records what ran when.
class MainQueueTest : public ::testing::Test {
protected:
    void SetUp() override { queue().useManualClock(); }
    // Recorded tasks point to this fixture. Some tests end with work still pending, such as "at
    // 6", and running it later would write into a destroyed object.
    void TearDown() override { queue().useManualClock(); }

    static MainQueue& queue() { return MainQueue::main(); }

    MainQueue::Task record(std::string name)
    {
        // The clock is read when the task runs, not when it is added, so times shows the moment of
        // execution.
        return [this, name = std::move(name)] {
            ran.push_back(name);
            times.push_back(queue().now().seconds);
        };
    }

    std::vector<std::string> ran;
    std::vector<double> times;
};

TEST_F(MainQueueTest, TestsRunOnTheManualClock)
{
    EXPECT_TRUE(queue().usesManualClock());
    EXPECT_EQ(queue().now().seconds, 0.0);
    EXPECT_EQ(DispatchTime::now(), queue().now());
}

TEST_F(MainQueueTest, AsyncWorkWaitsForTheQueueAndRunsInTheOrderAdded)
{
    queue().async(record("first"));
    queue().async(record("second"));
    queue().async(record("third"));
    // Adding work must not run it inline, even when it is already due.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue().pendingCount(), 3u);

    queue().runPending();
    EXPECT_EQ(ran, (std::vector<std::string> { "first", "second", "third" }));
    EXPECT_EQ(queue().pendingCount(), 0u);
}

TEST_F(MainQueueTest, DeadlinesRunInDeadlineOrder)
{
    DispatchTime start = queue().now();
    queue().asyncAfter(start + 3, record("at 3"));
    queue().asyncAfter(start + 1, record("at 1"));
    queue().asyncAfter(start + 2, record("at 2"));
    queue().async(record("now"));

    // The clock halts at 1, 2 and 3 on its way to 5. "now" was added last but is due at 0, so it
    // comes first.
    queue().advance(5);
    EXPECT_EQ(ran, (std::vector<std::string> { "now", "at 1", "at 2", "at 3" }));
    // Each ran when its deadline came, not at the end of the step.
    EXPECT_EQ(times, (std::vector<double> { 0, 1, 2, 3 }));
    EXPECT_EQ(queue().now().seconds, 5.0);
}

TEST_F(MainQueueTest, EqualDeadlinesRunInTheOrderAdded)
{
    DispatchTime deadline = queue().now() + 1;
    for (const char* name : { "a", "b", "c", "d" })
        queue().asyncAfter(deadline, record(name));
    // Added after the four others but due at 0.5, so the deadline outranks the order of adding.
    queue().asyncAfter(queue().now() + 0.5, record("earlier"));

    queue().advance(1);
    EXPECT_EQ(ran, (std::vector<std::string> { "earlier", "a", "b", "c", "d" }));
}

TEST_F(MainQueueTest, WorkAddedWhileRunningThatIsDueRunsInTheSamePass)
{
    queue().async([this] {
        ran.push_back("outer");
        queue().async(record("added now"));
        queue().asyncAfter(queue().now() + 1, record("added for later"));
    });
    queue().async(record("queued before"));

    // Work added by "outer" joins behind "queued before". The pass goes on until nothing due is
    // left, and as the clock stands still the task due at 1 stays.
    queue().runPending();
    EXPECT_EQ(ran, (std::vector<std::string> { "outer", "queued before", "added now" }));
    EXPECT_EQ(queue().pendingCount(), 1u);

    queue().advance(1);
    EXPECT_EQ(ran.back(), "added for later");
    EXPECT_EQ(queue().pendingCount(), 0u);
}

TEST_F(MainQueueTest, WorkAddedDuringAnAdvanceRunsWhenItFallsDueInsideTheStep)
{
    // Inside the task now() is 1, not the step's end at 2. The new deadlines are therefore 1.5,
    // which falls inside the step, and 6, which does not.
    queue().asyncAfter(queue().now() + 1, [this] {
        ran.push_back("at 1");
        queue().asyncAfter(queue().now() + 0.5, record("at 1.5"));
        queue().asyncAfter(queue().now() + 5, record("at 6"));
    });

    queue().advance(2);
    EXPECT_EQ(ran, (std::vector<std::string> { "at 1", "at 1.5" }));
    // One entry only, because the outer task adds its name without a time.
    EXPECT_EQ(times, (std::vector<double> { 1.5 }));
    EXPECT_EQ(queue().pendingCount(), 1u);
}

TEST_F(MainQueueTest, AdvanceRunsExactlyWhatFallsDueAndNothingEarly)
{
    queue().asyncAfter(queue().now() + 1, record("at 1"));
    queue().asyncAfter(queue().now() + 2, record("at 2"));
    queue().asyncAfter(queue().now() + 3, record("at 3"));

    // The rows build on each other and cannot be reordered: the clock goes 0.999, 1.0, 1.5, 3.25,
    // 13.25, and ranSoFar lists everything run since the start.
    const struct {
        const char* name;
        double step;
        double clockAfter;
        std::vector<std::string> ranSoFar;
        std::size_t pending;
    } steps[] = {
        { "not yet due", 0.999, 0.999, {}, 3 },
        { "the first deadline exactly", 0.001, 1.0, { "at 1" }, 2 },
        { "a step short of the second", 0.5, 1.5, { "at 1" }, 2 },
        { "past two deadlines", 1.75, 3.25, { "at 1", "at 2", "at 3" }, 0 },
        { "nothing left", 10, 13.25, { "at 1", "at 2", "at 3" }, 0 },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        queue().advance(step.step);
        // Allows for rounding in sums such as 0.999 + 0.001.
        EXPECT_DOUBLE_EQ(queue().now().seconds, step.clockAfter);
        EXPECT_EQ(ran, step.ranSoFar);
        EXPECT_EQ(queue().pendingCount(), step.pending);
    }
}

// A test that steps the clock in tenths reaches a deadline one second ahead after ten steps.
TEST_F(MainQueueTest, SmallStepsAddUpToTheDeadline)
{
    // Ten plain additions of 0.1 in doubles give 0.9999999999999999, just short of the deadline.
    // The task must still run on the tenth step, and the clock must read exactly 1.0.
    queue().asyncAfter(queue().now() + 1, record("at 1"));
    for (int i = 0; i < 9; ++i)
        queue().advance(0.1);
    EXPECT_TRUE(ran.empty());
    queue().advance(0.1);
    EXPECT_EQ(ran, std::vector<std::string> { "at 1" });
    EXPECT_EQ(queue().now().seconds, 1.0);
}

TEST_F(MainQueueTest, NowMovesOnlyWithTheManualClock)
{
    DispatchTime before = queue().now();
    queue().runPending();
    EXPECT_EQ(queue().now(), before);
    queue().advance(2.5);
    EXPECT_EQ(queue().now(), before + 2.5);
    EXPECT_EQ(DispatchTime::now(), queue().now());
}

TEST_F(MainQueueTest, PendingCountFollowsAddedRunAndClearedWork)
{
    EXPECT_EQ(queue().pendingCount(), 0u);
    queue().async(record("now"));
    queue().asyncAfter(queue().now() + 1, record("at 1"));
    queue().asyncAfter(queue().now() + 2, record("at 2"));
    EXPECT_EQ(queue().pendingCount(), 3u);
    queue().runPending();
    EXPECT_EQ(queue().pendingCount(), 2u);
    queue().advance(1);
    EXPECT_EQ(queue().pendingCount(), 1u);

    // Setting the manual clock again drops "at 2" and returns to zero. The advance to 5 then
    // passes time 2 without running it.
    queue().useManualClock();
    EXPECT_EQ(queue().pendingCount(), 0u);
    EXPECT_EQ(queue().now().seconds, 0.0);
    queue().advance(5);
    EXPECT_EQ(ran, (std::vector<std::string> { "now", "at 1" }));
}

TEST_F(MainQueueTest, APastDeadlineRunsAtOnce)
{
    queue().advance(3);
    // Due at 1 while the clock reads 3: runPending alone must run it, with no further advance.
    queue().asyncAfter(DispatchTime { 1 }, record("late"));
    queue().runPending();
    EXPECT_EQ(ran, std::vector<std::string> { "late" });
}

} // namespace
