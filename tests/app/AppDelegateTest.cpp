/*
 * Checks AppDelegate against the call log kept by the fixture's TestServices. A launch answers
 * true and records three calls in a set order. Launch options change nothing, and the later
 * lifecycle callbacks add no call. The delegate can also be made from its registered class name.
 */
#include "app/AppDelegate.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AppDelegateTest : public ::testing::Test {
protected:
    const std::vector<std::string>& calls() { return services.appServices().calls(); }

    testsupport::TestServices services;
};

TEST_F(AppDelegateTest, LaunchConfiguresServicesInOrderAndRecordsAppOpenOnce)
{
    AppDelegate delegate;
    auto& app = platform::Application::shared();
    EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(app, nullptr));
    // The order is part of the check: the app services are configured before advertising starts,
    // and the single app_open event comes last.
    EXPECT_EQ(calls(), (std::vector<std::string>{"app-services.configure", "advertising.start",
                                                 "analytics.event app_open parameters=0"}));
}

TEST_F(AppDelegateTest, LaunchOptionsAreIgnored)
{
    AppDelegate delegate;
    platform::ApplicationDelegate::LaunchOptions options{{"url", std::string("tarvolen://open")}, {"notification", 42}};
    EXPECT_TRUE(delegate.applicationDidFinishLaunchingWithOptions(platform::Application::shared(), &options));
    // Three calls, the same as with no options: neither the url entry nor the notification entry
    // adds a step.
    EXPECT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls().back(), "analytics.event app_open parameters=0");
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
    // Still only the three launch calls: none of the four lifecycle callbacks records anything.
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(AppDelegateTest, DelegateIsMadeByItsClassName)
{
    AppDelegate::registerClass();
    auto delegate = platform::Application::makeDelegate(AppDelegate::className());
    ASSERT_NE(delegate, nullptr);
    EXPECT_NE(dynamic_cast<AppDelegate*>(delegate.get()), nullptr);
    EXPECT_EQ(delegate->window, nullptr);
    // A name that was never registered yields no delegate at all, not a fallback one.
    EXPECT_EQ(platform::Application::makeDelegate("NoSuchDelegate"), nullptr);
}

} // namespace
