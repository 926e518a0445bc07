/*
 * Keeps a table of delegate factories by class name in a map that lives for the whole process. It
 * also holds the single shared Application.
 */
#include "platform/core/Application.h"

namespace platform {

namespace {
std::map<std::string, Application::DelegateFactory>& delegateClasses()
{
    static std::map<std::string, Application::DelegateFactory> classes;
    return classes;
}
} // namespace

Application& Application::shared()
{
    static Application app;
    return app;
}

void Application::registerDelegateClass(const std::string& className, DelegateFactory factory)
{
    // Registering a name a second time replaces its earlier factory.
    delegateClasses()[className] = std::move(factory);
}

std::unique_ptr<ApplicationDelegate> Application::makeDelegate(const std::string& className)
{
    auto it = delegateClasses().find(className);
    // An unregistered name gives a null delegate, not an exception.
    if (it == delegateClasses().end())
        return nullptr;
    return it->second();
}

} // namespace platform
