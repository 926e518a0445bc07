#pragma once

#include <filesystem>

namespace platform {

class AppServices;
class Clock;
class Haptics;
class MainQueue;
class ReviewPrompt;

// The one way screens and logic reach the platform's services: the clock, the
// main queue, haptics, the review prompt and the app services (configuration,
// analytics, advertising), plus where user data lives and whether animations
// run. The application installs its services once at start; a test fixture
// installs its own (manual clock, recorders, a private data folder, animations
// off) and puts the previous ones back when it ends.
//
// A Services object names its parts; it does not own them, and each part must
// outlive every Services object that names it. A new Services object names the
// built-in stand-ins: the system clock, a main queue that nothing drains,
// silent haptics and review prompt, the local app services, the data folder
// from the environment, and animations on.
class Services {
public:
    Services();

    Clock& clock() const { return *m_clock; }
    void setClock(Clock& clock) { m_clock = &clock; }

    MainQueue& mainQueue() const { return *m_mainQueue; }
    void setMainQueue(MainQueue& queue) { m_mainQueue = &queue; }

    Haptics& haptics() const { return *m_haptics; }
    void setHaptics(Haptics& haptics) { m_haptics = &haptics; }

    ReviewPrompt& reviewPrompt() const { return *m_reviewPrompt; }
    void setReviewPrompt(ReviewPrompt& prompt) { m_reviewPrompt = &prompt; }

    AppServices& appServices() const { return *m_appServices; }
    void setAppServices(AppServices& services) { m_appServices = &services; }

    // Services still to come (the HTTP client, the user defaults) are added
    // here in the same way: an accessor, a setter and a built-in stand-in.

    // The user's data folder; empty means: as the environment says (see userDataFolder()).
    const std::filesystem::path& dataFolder() const { return m_dataFolder; }
    void setDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }

    // With animations off every animation takes no time: it ends on the next
    // turn of the event loop (or at once, where the caller waits for nothing).
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }

    // The services in use: the installed ones, or the built-in stand-ins.
    static Services& current();
    // Makes services the current ones and returns the previous ones (nullptr
    // for the built-in stand-ins). Installing nullptr goes back to the built-in ones.
    static Services* install(Services* services);

private:
    Clock* m_clock;
    MainQueue* m_mainQueue;
    Haptics* m_haptics;
    ReviewPrompt* m_reviewPrompt;
    AppServices* m_appServices;
    std::filesystem::path m_dataFolder;
    bool m_animationsEnabled = true;
};

} // namespace platform
