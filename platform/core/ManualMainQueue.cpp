/*
 * A test main queue that runs nothing until drain or advance is called. Tasks carry a due time on
 * a virtual clock and a posting number. They run earliest due first, and tasks due at the same
 * time run in posting order.
 */
#include "platform/core/ManualMainQueue.h"

#include <algorithm>

namespace platform {

void ManualMainQueue::async(Task task)
{
    m_tasks.push_back({m_now, m_order++, std::move(task)});
}

void ManualMainQueue::asyncAfter(std::chrono::milliseconds delay, Task task)
{
    // A negative delay is clamped to zero, so the task is due at once.
    m_tasks.push_back({m_now + std::max(delay, std::chrono::milliseconds(0)), m_order++, std::move(task)});
}

int ManualMainQueue::drain()
{
    int ran = 0;
    for (;;) {
        auto due = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == m_tasks.end() || due->due > m_now)
            return ran;
        // The task is moved out and erased before it runs, so tasks it posts do not disturb the
        // search and are found by the next pass.
        Task task = std::move(due->task);
        m_tasks.erase(due);
        task();
        ++ran;
    }
}

int ManualMainQueue::advance(std::chrono::milliseconds by)
{
    // Release due tasks in time order so that a later task never overtakes an earlier one.
    const auto target = m_now + by;
    int ran = drain();
    for (;;) {
        auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (next == m_tasks.end() || next->due > target)
            break;
        // For example, advance(100) from 0 with tasks due at 30 and 70 sets the clock to 30 and
        // runs, then 70, then ends at 100.
        m_now = next->due;
        ran += drain();
    }
    m_now = target;
    return ran + drain();
}

} // namespace platform
