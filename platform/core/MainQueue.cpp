/*
 * Looks up the main queue through the current services on every call, without caching it.
 */
#include "platform/core/MainQueue.h"

#include "platform/core/Services.h"

namespace platform {

MainQueue& MainQueue::main()
{
    return Services::current().mainQueue();
}

} // namespace platform
