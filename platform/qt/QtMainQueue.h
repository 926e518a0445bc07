#pragma once

#include "platform/core/MainQueue.h"

namespace platform {

// The main queue on Qt's event loop: queued calls and single-shot timers.
class QtMainQueue final : public MainQueue {
public:
    void async(Task task) override;
    void asyncAfter(std::chrono::milliseconds delay, Task task) override;
};

} // namespace platform
