#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Application;
class PhoneWindow;

// What the application tells its delegate. Every callback runs on the main thread.
class ApplicationDelegate {
public:
    using LaunchOptions = std::map<std::string, std::any>;
    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunchingWithOptions(Application& application, const LaunchOptions* options) = 0;
    virtual void applicationWillResignActive(Application& /*application*/) {}
    virtual void applicationDidEnterBackground(Application& /*application*/) {}
    virtual void applicationWillEnterForeground(Application& /*application*/) {}
    virtual void applicationDidBecomeActive(Application& /*application*/) {}
    virtual void applicationWillTerminate(Application& /*application*/) {}

    // The application's one window; the platform sets it, the delegate only holds it.
    PhoneWindow* window = nullptr;
};

// The running application and its delegate, reachable from every screen.
class Application {
public:
    static Application& shared();

    ApplicationDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(std::unique_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    // Delegate classes are created by name, as the main loop is told which one to use.
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;
    static void registerDelegateClass(const std::string& className, DelegateFactory factory);
    static std::unique_ptr<ApplicationDelegate> makeDelegate(const std::string& className);

private:
    std::unique_ptr<ApplicationDelegate> m_delegate;
};

} // namespace platform
