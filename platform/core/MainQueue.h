#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The main dispatch queue: tasks run on the main thread after the current work.
class MainQueue {
public:
    using Task = std::function<void()>;
    virtual ~MainQueue() = default;

    virtual void async(Task task) = 0;
    virtual void asyncAfter(std::chrono::milliseconds delay, Task task) = 0;

    // The main queue of the current services (Services::current().mainQueue()).
    static MainQueue& main();
};

} // namespace platform
