#pragma once

#include "app/AppDelegate.h"
#include "app/RezOdevi.h"
#include "cards/HomeViewController.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/store/ManagedObjectContext.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "tests/support/UiTest.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <memory>
#include <string>

namespace cardstest {

constexpr int kPatience = 5000; // upper bound when waiting for an animation to end

// The card screen in its navigation stack, as the start menu leaves it, with
// the application's own delegate holding a store in the test's data folder.
class CardScreensFixture : public testsupport::UiTest {
protected:
    static void SetUpTestSuite() { registerApplicationClasses(); }

    void SetUp() override
    {
        UiTest::SetUp();
        platform::Application::shared().setDelegate(std::make_unique<AppDelegate>());
        board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        window = std::make_unique<platform::PhoneWindow>();
        nav = new platform::NavigationController;
        nav->setNavigationBarHidden(true);
        home = qobject_cast<HomeViewController*>(board->instantiateViewControllerWithIdentifier("homeVC"));
        ASSERT_NE(home, nullptr);
        nav->setRootViewController(home);
        window->setRootViewController(nav);
        window->show();
        processEvents();
    }

    void TearDown() override
    {
        window.reset();
        processEvents();
        platform::Application::shared().setDelegate(nullptr);
        UiTest::TearDown();
    }

    static platform::ManagedObjectContext& context()
    {
        return AppDelegate::shared()->persistentContainer().viewContext();
    }

    std::filesystem::path storePath() const { return dataFolder() / "Tarvolen.sqlite"; }

    // A lookup stored as a successful reply leaves it, saved at once.
    static std::shared_ptr<RezOdevi> storeLookup(const std::string& number, bool valid = true)
    {
        auto inserted = context().insertNewObject<RezOdevi>();
        EXPECT_TRUE(inserted.ok());
        if (!inserted)
            return nullptr;
        auto record = inserted.value();
        record->setCardnumber(number);
        record->setValid(valid);
        record->setCardbrand("VISA");
        record->setCardcategory("CLASSIC");
        record->setCardtype("DEBIT");
        record->setCountry("UNITED STATES");
        record->setCountrycode("US");
        record->setCountrycode3("USA");
        record->setCurrencycode("USD");
        record->setIssuer("JPMORGAN CHASE BANK N.A.");
        record->setIssuerphone("+1 800 935 9935");
        record->setIssuerwebsite("https://www.chase.com");
        EXPECT_TRUE(context().save().ok());
        return record;
    }

    // Waits until every push or pop of the stack has settled.
    static void settle(platform::NavigationController* stack)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stack || !stack->isTransitioning(); }, kPatience));
        processEvents();
    }

    // Animations are off in tests: one turn of the loop lays the screen out.
    static void settleForScreenshot() { processEvents(); }

    // The picture an image of the asset catalogue makes at that size.
    static QImage assetImage(const QString& name, const QSize& size)
    {
        return platform::AssetCatalog::shared().imageNamed(name).pixmap(size).toImage();
    }

    std::shared_ptr<platform::Storyboard> board;
    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    HomeViewController* home = nullptr;
};

} // namespace cardstest
