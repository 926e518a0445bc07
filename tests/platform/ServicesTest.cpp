#include "platform/core/Services.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Haptics.h"
#include "platform/core/LocalAppServices.h"
#include "platform/core/MainQueue.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/SystemClock.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Places the folder under the data-dir variable when that is set and not empty, else under the
// temp directory. It clears the folder so each test starts empty, but does not create it.
fs::path scratchFolder(const std::string& name)
{
    const char* base = std::getenv("TARVOLEN_DATA_DIR");
    const fs::path folder = (base && *base ? fs::path(base) : fs::temp_directory_path()) / name;
    fs::remove_all(folder);
    return folder;
}

std::vector<std::string> linesOf(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ServicesTest, InstalledServicesServeUntilThePreviousOnesComeBack)
{
    // Whatever is current before any install; the test checks that it is current again once both
    // installs end.
    platform::Services& standIns = platform::Services::current();
    {
        testsupport::TestServices outer;
        EXPECT_EQ(&platform::Services::current(), &outer.services());
        {
            testsupport::TestServices inner;
            EXPECT_EQ(&platform::Services::current(), &inner.services());
            // Installing services also swaps the main queue, so code that reaches the queue
            // through MainQueue sees the test's manual queue.
            EXPECT_EQ(&platform::MainQueue::main(), &inner.manualQueue()) << "the main queue is the services' own";
            platform::Services::current().haptics().impactOccurred(platform::Haptics::Impact::Medium);
            platform::Services::current().reviewPrompt().requestReview();
            EXPECT_EQ(inner.haptics().impacts(),
                      std::vector<platform::Haptics::Impact>{platform::Haptics::Impact::Medium});
            EXPECT_EQ(inner.reviewPrompt().requests(), 1);
            EXPECT_TRUE(outer.haptics().impacts().empty()) << "nothing reaches the services put aside";
        }
        EXPECT_EQ(&platform::Services::current(), &outer.services());
    }
    EXPECT_EQ(&platform::Services::current(), &standIns);
}

TEST(ServicesTest, BuiltInStandInsNeedNothingInstalled)
{
    platform::Services& services = platform::Services::current();
    EXPECT_TRUE(services.animationsEnabled());
    EXPECT_TRUE(services.dataFolder().empty()) << "the environment says where the data folder is";
    // Both bounds allow one second of slack, since std::time counts whole seconds while the clock
    // keeps fractions.
    const double before = static_cast<double>(std::time(nullptr));
    const double now = services.clock().now();
    EXPECT_GE(now, before - 1);
    EXPECT_LE(now, static_cast<double>(std::time(nullptr)) + 1);
    // Haptics and the review prompt have nothing to show on a desktop: they only must not fail.
    services.haptics().impactOccurred(platform::Haptics::Impact::Light);
    services.reviewPrompt().requestReview();
    bool ran = false;
    services.mainQueue().async([&] { ran = true; });
    EXPECT_FALSE(ran) << "nothing runs a task before an event loop is installed";
}

TEST(ServicesTest, SystemClockCountsSecondsSince1970WithFractions)
{
    platform::SystemClock clock;
    const double a = clock.now();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    EXPECT_NEAR(a, std::chrono::duration<double>(sinceEpoch).count(), 1.0);
    EXPECT_GT(a, 1'600'000'000.0);
    EXPECT_LE(a, clock.now());
}

TEST(ServicesTest, ManualClockMovesOnlyWhenTold)
{
    testsupport::TestServices services;
    platform::Clock& clock = platform::Services::current().clock();
    // The manual clock starts at its own fixed value and changes only through advance or set, and
    // the current services' clock shows each change at once.
    EXPECT_DOUBLE_EQ(clock.now(), testsupport::ManualClock::kStart);
    services.clock().advance(7200.5);
    EXPECT_DOUBLE_EQ(clock.now(), testsupport::ManualClock::kStart + 7200.5);
    services.clock().set(0);
    EXPECT_DOUBLE_EQ(clock.now(), 0.0);
}

TEST(ServicesTest, DataFolderOfTheServicesComesBeforeTheEnvironment)
{
    const fs::path folder = scratchFolder("ServicesTest.DataFolder") / "nested";
    testsupport::TestServices services;
    // Set on the installed services, this folder wins over the data-dir variable, and asking for
    // it creates the missing nested path.
    services.services().setDataFolder(folder);
    EXPECT_EQ(platform::userDataFolder(), folder);
    EXPECT_TRUE(fs::is_directory(folder)) << "a missing folder is made";
}

TEST(ServicesTest, LocalAppServicesWriteOneLinePerEventIntoTheDataFolder)
{
    const fs::path folder = scratchFolder("ServicesTest.Events");
    testsupport::TestServices services;
    services.services().setDataFolder(folder);

    platform::LocalAppServices local;
    local.configure();
    int completions = 0;
    local.startAdvertising([&] { ++completions; });
    // A null completion is accepted. Only the first call's completion is counted, so completions
    // ends at 1.
    local.startAdvertising(nullptr);
    local.logEvent("app_open", {});
    local.logEvent("lookup", {{"bin", std::string("457173")}, {"valid", true}});
    EXPECT_EQ(completions, 1);
    // Each event is one line holding its name and its parameter count; parameter values are not
    // written.
    EXPECT_EQ(linesOf(folder / platform::LocalAppServices::eventsFileName()),
              (std::vector<std::string>{"app_open parameters=0", "lookup parameters=2"}));
}

TEST(ServicesTest, AnUnwritableEventsFileLosesTheEventQuietly)
{
    const fs::path folder = scratchFolder("ServicesTest.Unwritable");
    testsupport::TestServices services;
    services.services().setDataFolder(folder);
    // A folder where the file should be: the event cannot be written.
    fs::create_directories(folder / platform::LocalAppServices::eventsFileName());
    platform::LocalAppServices local;
    EXPECT_NO_THROW(local.logEvent("app_open", {}));
}

} // namespace
