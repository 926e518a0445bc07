/*
 * Serves the application's services by adding one line per call to a journal that lives for the
 * whole process. Analytics also appends one line per event to a file in the user data folder.
 */
#include "platform/core/AppServices.h"

#include "platform/core/DataFolder.h"

#include <fstream>

namespace platform {

std::vector<std::string>& ServiceJournal::entries()
{
    static std::vector<std::string> journal;
    return journal;
}

void AppServices::configure()
{
    ServiceJournal::entries().push_back("app-services.configure");
}

void Analytics::logEvent(const std::string& name, const Parameters& parameters)
{
    ServiceJournal::entries().push_back("analytics.event " + name);
    // One line per event: the name and how many parameters came with it.
    std::ofstream out(userDataFolder() / eventsFileName(), std::ios::app);
    // If the file does not open, the event is still in the journal, but no line is written.
    if (out)
        out << name << " parameters=" << parameters.size() << '\n';
}

Advertising& Advertising::shared()
{
    static Advertising instance;
    return instance;
}

void Advertising::startWithCompletionHandler(const std::function<void()>& completion)
{
    ServiceJournal::entries().push_back("advertising.start");
    // The flag is set before the completion runs, and the completion runs on the caller's thread
    // before this method returns.
    m_started = true;
    if (completion)
        completion();
}

} // namespace platform
