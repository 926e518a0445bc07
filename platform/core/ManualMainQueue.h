#pragma once

#include "platform/core/MainQueue.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace platform {

// A queue that runs nothing by itself: its owner drains it, and advances its
// own clock to release tasks scheduled for later. Tests use it to run queued
// work exactly when they choose.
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
