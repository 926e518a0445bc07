#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// The main dispatch queue: tasks run on the main thread after the current work.
class MainQueue {
public:
    using Task = std::function<void()>;
    virtual ~MainQueue() = default;

    virtual void async(Task task) = 0;
    virtual void asyncAfter(std::chrono::milliseconds delay, Task task) = 0;

    // The queue in use; the application installs the event-loop queue at start.
    static MainQueue& main();
    // Installs a queue and returns the previous one (nullptr means the built-in manual queue).
    static MainQueue* install(MainQueue* queue);
};

// A queue that runs nothing by itself: tests drain it, and advance its clock
// to release tasks scheduled for later.
class ManualMainQueue final : public MainQueue {
public:
    void async(Task task) override;
    void asyncAfter(std::chrono::milliseconds delay, Task task) override;

    // Runs every task that is due, including tasks queued while draining.
    // Returns how many ran.
    int drain();
    // Moves the clock on and runs what has become due.
    int advance(std::chrono::milliseconds by);
    std::size_t pending() const { return m_tasks.size(); }

private:
    struct Entry {
        std::chrono::milliseconds due;
        std::uint64_t order;
        Task task;
    };
    std::vector<Entry> m_tasks;
    std::chrono::milliseconds m_now{0};
    std::uint64_t m_order = 0;
};

} // namespace platform
