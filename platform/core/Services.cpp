#include "platform/core/Services.h"

#include "platform/core/Haptics.h"
#include "platform/core/HttpClient.h"
#include "platform/core/LocalAppServices.h"
#include "platform/core/ManualMainQueue.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/SystemClock.h"
#include "platform/core/UserDefaults.h"

#include <map>
#include <memory>

namespace platform {

namespace {

// A desktop has no haptic engine.
class SilentHaptics final : public Haptics {
public:
    void impactOccurred(Impact /*style*/) override {}
};

// The review prompt never interrupts the user here.
class SilentReviewPrompt final : public ReviewPrompt {
public:
    void requestReview() override {}
};

// Hands every task to the main queue of the services current at that moment,
// so that a built-in part delivers where the caller will look.
class CurrentMainQueue final : public MainQueue {
public:
    void async(Task task) override { MainQueue::main().async(std::move(task)); }
    void asyncAfter(std::chrono::milliseconds delay, Task task) override
    {
        MainQueue::main().asyncAfter(delay, std::move(task));
    }
};

// Without a network layer nothing can be fetched: every request ends, on the
// next turn of the main queue, as one that got no reply, so a waiting screen
// is always told.
class UnavailableHttpClient final : public HttpClient {
public:
    explicit UnavailableHttpClient(MainQueue& queue) : HttpClient(queue), m_queue(queue) {}

protected:
    void startTransfer(Transfer /*transfer*/, TransferDone done) override
    {
        m_queue.async([done = std::move(done)] {
            done({std::nullopt, {}, HttpError(HttpError::Kind::noResponse, "No HTTP client is installed.")});
        });
    }

private:
    MainQueue& m_queue;
};

struct BuiltIn {
    SystemClock clock;
    ManualMainQueue mainQueue;
    SilentHaptics haptics;
    SilentReviewPrompt reviewPrompt;
    LocalAppServices appServices;
    // One object per file, so that two callers never overwrite each other's values.
    std::map<std::filesystem::path, std::unique_ptr<UserDefaults>> userDefaults;
    CurrentMainQueue currentMainQueue;
    UnavailableHttpClient httpClient{currentMainQueue};
};

BuiltIn& builtIn()
{
    static BuiltIn parts;
    return parts;
}

Services*& installed()
{
    static Services* services = nullptr;
    return services;
}

} // namespace

Services::Services()
    : m_clock(&builtIn().clock), m_mainQueue(&builtIn().mainQueue), m_haptics(&builtIn().haptics),
      m_reviewPrompt(&builtIn().reviewPrompt), m_appServices(&builtIn().appServices),
      m_httpClient(&builtIn().httpClient)
{
}

UserDefaults& Services::userDefaults() const
{
    if (m_userDefaults)
        return *m_userDefaults;
    const std::filesystem::path file = UserDefaults::standardFilePath();
    auto& opened = builtIn().userDefaults[file];
    if (!opened)
        opened = std::make_unique<UserDefaults>(file);
    return *opened;
}

Services& Services::current()
{
    if (Services* services = installed())
        return *services;
    static Services standIns;
    return standIns;
}

Services* Services::install(Services* services)
{
    Services* previous = installed();
    installed() = services;
    return previous;
}

} // namespace platform
