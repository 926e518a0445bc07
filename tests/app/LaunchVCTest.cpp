/*
 * Checks the start menu, LaunchVC, as the Main storyboard builds it: row count, texts, badge
 * colours, fonts and rounded corners, read both from widget properties and from pixels of a
 * grabbed window image. Parameterised tests check that the header offsets follow the screen
 * height, and that tapping each row pushes its scene exactly once and coming back writes the rows
 * again. Other tests check that the chevron image and the shared colours are single shared values.
 * launch fills the rates cache first, so opening the converter sends no request, and TearDown puts
 * back the default screen size that the height tests change.
 */
#include "app/LaunchVC.h"
#include "app/LaunchOptionsCell.h"
#include "app/SharedColors.h"
#include "converters/LatestCurrency.h"
#include "converters/RatesCache.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "tests/support/UiTest.h"
#include "ui/UIButtonX.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <vector>

namespace {

class LaunchVCTest : public testsupport::UiTest {
protected:
    // Registers the application's controller classes once for the whole suite, so that storyboard
    // scenes can be instantiated.
    static void SetUpTestSuite() { registerApplicationClasses(); }

    void TearDown() override
    {
        // The height tests resize the main screen; restoring it keeps later tests at the default
        // size.
        platform::Screen::mainScreen().setBounds(platform::Screen::defaultSize());
        UiTest::TearDown();
    }

    // Opens the interface file's first scene in a window, as the application
    // does. The currency converter finds fresh rates in the cache, so opening
    // it sends no request.
    void launch()
    {
        LatestCurrency reply;
        reply.baseCode = "USD";
        reply.conversionRates = {{"USD", 1.0}, {"EUR", 0.9}};
        RatesCache cache(platform::Services::current().userDefaults());
        cache.saveRatesCache(reply);
        // Rates saved with the clock's current time count as fresh, so the converter screen reads
        // them instead of asking the service.
        cache.setLastRatesDate(services().clock().now());
        board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        window = std::make_unique<platform::PhoneWindow>();
        window->setRootViewController(board->instantiateInitialViewController());
        window->show();
        processEvents();
        // The initial controller must be a navigation controller with the menu on top, or the
        // assertions stop the test.
        nav = qobject_cast<platform::NavigationController*>(window->rootViewController());
        ASSERT_NE(nav, nullptr);
        menu = qobject_cast<LaunchVC*>(nav->topViewController());
        ASSERT_NE(menu, nullptr);
    }

    LaunchOptionsCell* row(int r) const
    {
        // Section 0, row r; the answer is null when the cell there is not a LaunchOptionsCell.
        return qobject_cast<LaunchOptionsCell*>(menu->tblView->cellForRowAtIndexPath({0, r}));
    }

    void tapRow(int r)
    {
        LaunchOptionsCell* cell = row(r);
        ASSERT_NE(cell, nullptr);
        // The click lands on the row's text label, where a user would tap.
        QTest::mouseClick(cell->lblMenu, Qt::LeftButton);
        processEvents();
    }

    std::shared_ptr<platform::Storyboard> board;
    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    LaunchVC* menu = nullptr;
};

TEST_F(LaunchVCTest, ShowsTwoEntriesInOrderWithBadgesAndStyle)
{
    launch();
    EXPECT_EQ(menu->tblView->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(nav->navigationBar()->isHidden());

    LaunchOptionsCell* first = row(0);
    LaunchOptionsCell* second = row(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const QColor badge = platform::AssetCatalog::shared().colorNamed("badgeColor").value();
    EXPECT_EQ(first->btnNumber->text(), "01");
    EXPECT_EQ(first->lblMenu->text(), "Tarvolen");
    EXPECT_EQ(first->btnNumber->titleColor(), platform::SystemColor::darkText());
    // Row 0 keeps the storyboard's badge colour, while row 1 gets a textColorHome ground with
    // bgColor text.
    EXPECT_EQ(first->btnNumber->backgroundColor(), badge) << "row 0 keeps the form's badge";

    EXPECT_EQ(second->btnNumber->text(), "02");
    EXPECT_EQ(second->lblMenu->text(), "Currency Converter");
    EXPECT_EQ(second->btnNumber->backgroundColor(), SharedColors::textColorHome().value());
    EXPECT_EQ(second->btnNumber->titleColor(), SharedColors::bgColor().value());

    for (LaunchOptionsCell* cell : {first, second}) {
        // The layer's corners, not the button's setting: nothing is masked.
        EXPECT_DOUBLE_EQ(cell->btnNumber->layer().cornerRadius(), 12.0);
        EXPECT_FALSE(cell->btnNumber->layer().masksToBounds());
        EXPECT_EQ(cell->btnNumber->font().family(), "Arial");
        EXPECT_EQ(cell->btnNumber->font().pixelSize(), 15);
        EXPECT_EQ(cell->lblMenu->accessibleDescription(), "lblMenu");
        // The kit draws the badge and the chevron: no style sheet does.
        EXPECT_TRUE(cell->btnNumber->styleSheet().isEmpty()) << cell->btnNumber->styleSheet().toStdString();
        EXPECT_TRUE(cell->lblAction->styleSheet().isEmpty());
        EXPECT_EQ(cell->lblAction->accessibleName(), "Open");
    }
    EXPECT_EQ(menu->tblView->accessibleDescription(), "tblView");

    // What a user sees: each badge's colour inside it, beside its number, and
    // the menu's background in its rounded corner.
    const QImage image = window->grab().toImage();
    // Maps a point in a widget's own coordinates into the window and reads that pixel from the
    // grab.
    const auto pixel = [&](QWidget* w, QPoint p) { return image.pixelColor(w->mapTo(window.get(), p)); };
    // Sum of the channel differences, used with a tolerance of 6: (10,20,30) against (12,19,33)
    // gives 2+1+3=6 and still counts as the same colour.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const std::vector<std::pair<LaunchOptionsCell*, QColor>> badges{{first, badge},
                                                                    {second, SharedColors::textColorHome().value()}};
    for (const auto& [cell, color] : badges) {
        UIButtonX* b = cell->btnNumber;
        // A point 5 px in at mid-height lies inside the badge and must match its colour; the pixel
        // at (0,0) lies outside a 12 px rounded corner and must differ from it.
        EXPECT_LE(distance(pixel(b, QPoint(5, b->height() / 2)), color), 6) << b->text().toStdString();
        EXPECT_GT(distance(pixel(b, QPoint(0, 0)), color), 6) << b->text().toStdString() << ": corner not rounded";
    }
    screenshot(window.get(), "start_menu");
}

// The start menu is the first frame: nothing on it goes through the
// style-sheet style, and each text still shows in its catalogue colour, in the
// role its widget really draws with (labels on the table's rows draw in the
// text role, the others in the window-text one).
TEST_F(LaunchVCTest, StartMenuDrawsItsLookWithoutStyleSheets)
{
    launch();
    // Neither the application nor any widget in the window may carry a style sheet.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    for (const QWidget* w : window->findChildren<QWidget*>())
        EXPECT_TRUE(w->styleSheet().isEmpty()) << w->objectName().toStdString();

    const auto named = [](const char* name) { return platform::AssetCatalog::shared().colorNamed(name).value(); };
    // Reads the palette colour in the label's own foreground role, the one it really draws with.
    const auto ink = [](const QLabel* label) { return label->palette().color(label->foregroundRole()); };
    struct Text {
        const char* label;
        const char* color;
        int pixels;
        bool bold;
    };
    // Each header label's catalogue colour, pixel size and weight.
    for (const Text& t :
         {Text{"lblTitle", "textColorHome", 34, true}, Text{"lblSubtitle", "secondaryTextColor", 15, false},
          Text{"lblUnitConverterNumber", "bgColor", 15, false}, Text{"lblUnitConverter", "textColorHome", 19, true}}) {
        auto* label = menu->findChild<QLabel*>(t.label);
        ASSERT_NE(label, nullptr) << t.label;
        EXPECT_EQ(ink(label), named(t.color)) << t.label;
        EXPECT_EQ(label->font().pixelSize(), t.pixels) << t.label;
        EXPECT_EQ(label->font().bold(), t.bold) << t.label;
    }
    // Both row labels draw in textColorHome, 19 px and bold.
    for (int r : {0, 1}) {
        EXPECT_EQ(ink(row(r)->lblMenu), named("textColorHome")) << r;
        EXPECT_EQ(row(r)->lblMenu->font().pixelSize(), 19);
        EXPECT_TRUE(row(r)->lblMenu->font().bold());
    }

    // The third entry's badge: its ground inside, the menu's ground in its
    // rounded corner.
    auto* badge = menu->findChild<QLabel*>("lblUnitConverterNumber");
    const QImage image = window->grab().toImage();
    const auto pixel = [&](QPoint p) { return image.pixelColor(badge->mapTo(window.get(), p)); };
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // The badge's inside matches textColorHome, and its corner shows the menu's bgColor ground,
    // which proves the corner is rounded.
    EXPECT_LE(distance(pixel(QPoint(5, badge->height() / 2)), named("textColorHome")), 6);
    EXPECT_LE(distance(pixel(QPoint(0, 0)), named("bgColor")), 6) << "corner not rounded";
}

// One image asked for again is the same icon, drawn once per size, rather
// than a new reading of its file for every row that shows it.
TEST_F(LaunchVCTest, EveryRowSharesOneChevron)
{
    launch();
    // Equal cacheKey values mean both rows hold the one icon the catalogue returns, not separate
    // copies.
    EXPECT_EQ(row(0)->lblAction->icon().cacheKey(), row(1)->lblAction->icon().cacheKey());
    EXPECT_EQ(platform::AssetCatalog::shared().imageNamed("chevronIcon").cacheKey(),
              row(0)->lblAction->icon().cacheKey());
}

struct ScreenHeightCase {
    const char* name;
    double height;
    double title, subtitle, icon;
};

class LaunchVCSmallScreenTest : public LaunchVCTest, public ::testing::WithParamInterface<ScreenHeightCase> {};

TEST_P(LaunchVCSmallScreenTest, ShortScreensPullTheHeaderUp)
{
    const auto& c = GetParam();
    // The width stays 390; only the height changes from case to case.
    platform::Screen::mainScreen().setBounds({390, c.height});
    launch();
    EXPECT_DOUBLE_EQ(menu->topTitleConstraintY->constant(), c.title);
    EXPECT_DOUBLE_EQ(menu->topSubtitleY->constant(), c.subtitle);
    EXPECT_DOUBLE_EQ(menu->topWorldIconY->constant(), c.icon);
    screenshot(window.get(), QString::fromLatin1(c.name));
}

// Heights below 750, including 749.5, give the compact offsets 20, 5 and 5; 750 and above give 64,
// 10 and 36, so 750 is the boundary.
INSTANTIATE_TEST_SUITE_P(Heights, LaunchVCSmallScreenTest,
                         ::testing::Values(ScreenHeightCase{"h667", 667, 20, 5, 5},
                                           ScreenHeightCase{"h749_5", 749.5, 20, 5, 5},
                                           ScreenHeightCase{"h750", 750, 64, 10, 36},
                                           ScreenHeightCase{"h844", 844, 64, 10, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RouteCase {
    const char* name;
    int row;
    const char* scene;
};

class LaunchVCRouteTest : public LaunchVCTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(LaunchVCRouteTest, EachTapFollowsItsSegueOnceAndComingBackConfiguresAgain)
{
    const auto& c = GetParam();
    launch();
    tapRow(c.row);
    // The tap pushes exactly one screen, whose scene identifier is the one the case names.
    ASSERT_EQ(nav->viewControllers().size(), 2);
    EXPECT_EQ(nav->topViewController()->sceneIdentifier(), c.scene);
    screenshot(window.get(), "opened");

    // Scribble on the entries; the menu sets them again when it comes back.
    row(0)->lblMenu->setText("x");
    row(1)->btnNumber->setText("y");
    // Popping without animation brings the menu back, which must write the scribbled row texts
    // again.
    nav->popViewControllerAnimated(false);
    processEvents();
    ASSERT_EQ(nav->topViewController(), menu);
    EXPECT_EQ(row(0)->lblMenu->text(), "Tarvolen");
    EXPECT_EQ(row(1)->btnNumber->text(), "02");

    // A second tap after coming back again leaves exactly two controllers on the stack.
    tapRow(c.row);
    EXPECT_EQ(nav->viewControllers().size(), 2) << "one tap, one screen";
}

INSTANTIATE_TEST_SUITE_P(Rows, LaunchVCRouteTest,
                         ::testing::Values(RouteCase{"card_tool", 0, "homeVC"},
                                           RouteCase{"currency_converter", 1, "currencyExchangeVC"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchVCTest, SharedColoursAreOneValueForEveryScreen)
{
    launch();
    // Opening the card screen first makes a second screen read textColorHome before the identity
    // check.
    tapRow(0); // the card screen uses "textColorHome" too
    const std::optional<QColor>& first = SharedColors::textColorHome();
    // The same address on every call means there is one stored value and not a fresh copy per
    // call.
    EXPECT_EQ(&SharedColors::textColorHome(), &first) << "every use reads the one shared value";
    // The shared value equals the catalogue colour of the same name.
    EXPECT_EQ(first, namedColor("textColorHome"));
    EXPECT_EQ(&SharedColors::bgColor(), &SharedColors::bgColor());
    EXPECT_EQ(SharedColors::bgColor(), namedColor("bgColor"));
}

} // namespace
