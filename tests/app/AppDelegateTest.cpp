#include "app/AppDelegate.h"
#include "platform/core/AppServices.h"
#include "platform/core/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> eventLines()
{
    std::ifstream in(platform::userDataFolder() / platform::Analytics::eventsFileName());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ServiceJournal::entries().clear();
        std::filesystem::remove(platform::userDataFolder() / platform::Analytics::eventsFileName());
    }
};

TEST_F(AppDelegateTest, LaunchConfiguresServicesInOrderAndRecordsAppOpenOnce)
{
    AppDelegate delegate;
    auto& app = platform::Application::shared();
    EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(app, nullptr));
    EXPECT_EQ(platform::ServiceJournal::entries(),
              (std::vector<std::string>{"app-services.configure", "advertising.start", "analytics.event app_open"}));
    EXPECT_TRUE(platform::Advertising::shared().started());
    EXPECT_EQ(eventLines(), std::vector<std::string>{"app_open parameters=0"});
}

TEST_F(AppDelegateTest, LaunchOptionsAreIgnored)
{
    AppDelegate delegate;
    platform::ApplicationDelegate::LaunchOptions options{{"url", std::string("tarvolen://open")}, {"notification", 42}};
    EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(platform::Application::shared(), &options));
    EXPECT_EQ(platform::ServiceJournal::entries().size(), 3u);
    EXPECT_EQ(eventLines().size(), 1u);
}

TEST_F(AppDelegateTest, BackgroundAndForegroundRunNoLaunchStepAgain)
{
    AppDelegate delegate;
    auto& app = platform::Application::shared();
    delegate.applicationDidFinishLaunchingWithOptions(app, nullptr);
    delegate.applicationWillResignActive(app);
    delegate.applicationDidEnterBackground(app);
    delegate.applicationWillEnterForeground(app);
    delegate.applicationDidBecomeActive(app);
    EXPECT_EQ(platform::ServiceJournal::entries().size(), 3u);
    EXPECT_EQ(eventLines().size(), 1u);
}

TEST_F(AppDelegateTest, DelegateIsMadeByItsClassName)
{
    AppDelegate::registerClass();
    auto delegate = platform::Application::makeDelegate(AppDelegate::className());
    ASSERT_NE(delegate, nullptr);
    EXPECT_NE(dynamic_cast<AppDelegate*>(delegate.get()), nullptr);
    EXPECT_EQ(delegate->window, nullptr);
    EXPECT_EQ(platform::Application::makeDelegate("NoSuchDelegate"), nullptr);
}

} // namespace
