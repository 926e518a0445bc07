#include "platform/core/LocalAppServices.h"

#include "platform/core/DataFolder.h"

#include <fstream>

namespace platform {

void LocalAppServices::configure() {}

void LocalAppServices::logEvent(const std::string& name, const Parameters& parameters)
{
    // Parameter values can be anything, so only their number is written.
    std::ofstream out(userDataFolder() / eventsFileName(), std::ios::app);
    if (out)
        out << name << " parameters=" << parameters.size() << '\n';
}

void LocalAppServices::startAdvertising(const std::function<void()>& completion)
{
    if (completion)
        completion();
}

} // namespace platform
