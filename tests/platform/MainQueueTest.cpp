/*
 * Tests ManualMainQueue, a main queue that runs tasks only when the test drains it or advances its
 * clock. drain runs immediate tasks, including ones queued during the drain, and returns how many
 * ran. advance moves the clock forward and runs due deadline tasks in deadline order, returning
 * their count.
 */
#include "platform/core/ManualMainQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ManualMainQueueTest, RunsTasksInOrderIncludingOnesQueuedWhileDraining)
{
    platform::ManualMainQueue queue;
    std::vector<std::string> ran;
    queue.async([&] {
        ran.push_back("a");
        queue.async([&] { ran.push_back("c"); });
    });
    queue.async([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the queue is drained";
    // Three tasks run: a and b, then c, which a queued during the same drain.
    EXPECT_EQ(queue.drain(), 3);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(ManualMainQueueTest, DeadlineTasksWaitForTheClockAndKeepTheirTimeOrder)
{
    platform::ManualMainQueue queue;
    std::vector<std::string> ran;
    queue.asyncAfter(2000ms, [&] { ran.push_back("two seconds"); });
    queue.asyncAfter(500ms, [&] { ran.push_back("half a second"); });
    queue.async([&] { ran.push_back("now"); });
    // Only the immediate task runs; both deadlines are still ahead.
    EXPECT_EQ(queue.drain(), 1);
    // At 1999ms the 500ms task is due, but the 2000ms task needs one more millisecond.
    EXPECT_EQ(queue.advance(1999ms), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "half a second"}));
    EXPECT_EQ(queue.advance(1ms), 1);
    EXPECT_EQ(ran.back(), "two seconds");
}

TEST(ManualMainQueueTest, ATaskScheduledByALaterTaskRunsAtItsOwnTime)
{
    platform::ManualMainQueue queue;
    std::vector<int> ran;
    queue.asyncAfter(100ms, [&] {
        ran.push_back(1);
        queue.asyncAfter(100ms, [&] { ran.push_back(2); });
    });
    // At 150ms the first task runs and asks for 100ms more. The test expects the new task due by
    // 200ms, which is 100ms after its parent's deadline, not 250ms after the end of this advance.
    queue.advance(150ms);
    EXPECT_EQ(ran, std::vector<int>{1});
    queue.advance(50ms);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

} // namespace
