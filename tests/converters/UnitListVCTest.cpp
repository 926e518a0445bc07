/*
 * Drives the real unit picker screen. The "rootNavUnit" scene is created from the "Main"
 * storyboard, and its top screen is cast to UnitListVC. The navigation controller is then
 * presented as a page sheet over a bare root screen in a PhoneWindow. Tests type into the search
 * field with simulated keys, read the rows back by scrolling each cell into view, and tap, cancel,
 * press Escape or drag the header with synthetic events. The callback records each chosen unit
 * together with whether the sheet was still presented at that moment. Tests wait until the sheet
 * is both dismissed and destroyed.
 */
#include "converters/UnitListVC.h"
#include "converters/UnitCell.h"
#include "main/ScreenRegistry.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "tests/support/UiTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<QString>;

// The unit picker presented as the unit converter presents it: the scene
// "rootNavUnit" as a page sheet with two detents, over a plain screen.
class UnitListVCFixture : public testsupport::UiTest {
protected:
    // Runs once per suite, before every SetUp and so before any storyboard loading in open.
    static void SetUpTestSuite() { registerApplicationClasses(); }

    // The window must be active before a test goes on, because open waits for the search field to
    // take keyboard focus, and focus follows the active window.
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_unique<platform::PhoneWindow>();
        // The fixture keeps only a raw pointer to this screen and never deletes it itself.
        presenter = new platform::ViewController;
        window->setRootViewController(presenter);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Category, callback, presentation style and detents are all set before presentViewController.
    // RowsAreSixtyPointsAndNameTheirUnitAndSymbol checks that the sheet then opens at the medium
    // detent, half the window height. With withCallback false the callback stays unset.
    void open(UnitCategory category, bool withCallback = true)
    {
        auto board = platform::Storyboard::storyboardWithName("Main");
        // A failed ASSERT here returns from open only. The calling test then carries on with
        // whatever members were already set.
        ASSERT_NE(board, nullptr);
        sheet = board->instantiateViewControllerWithIdentifier("rootNavUnit");
        auto* nav = qobject_cast<platform::NavigationController*>(sheet);
        ASSERT_NE(nav, nullptr) << "the scene is a navigation controller";
        picker = qobject_cast<UnitListVC*>(nav->topViewController());
        ASSERT_NE(picker, nullptr) << "whose top screen is the unit picker";
        picker->setCategory(category);
        if (withCallback) {
            picker->setSelectedUnitCallback([this](const std::optional<UnitItem>& unit) {
                chosen.push_back(unit);
                // Whether the sheet is still the presented screen when the callback runs.
                // ATapAfterASearchHandsOverTheFilteredUnitBeforeClosing needs this to be true.
                presentedAtCallback.push_back(presenter->presentedViewController() == sheet);
            });
        }
        sheet->setModalPresentationStyle(platform::ViewController::PresentationStyle::PageSheet);
        sheet->setSheetDetents(
            {platform::ViewController::SheetDetent::Medium, platform::ViewController::SheetDetent::Large});
        presenter->presentViewController(sheet, true);
        // The picker has appeared once its search field holds the keyboard.
        ASSERT_TRUE(waitFor([&] { return picker->searchBar->textField()->hasFocus(); }));
        processEvents(); // the sheet's layout settles at its height
    }

    // Clears the field first, so each call replaces the text instead of appending to it.
    // search("") only clears. Typing with keyClicks sends the text one key at a time, as a user
    // would.
    void search(const QString& text)
    {
        picker->searchBar->textField()->clear();
        QTest::keyClicks(picker->searchBar->textField(), text);
    }

    // The rows as the user reads them, scrolling each into view.
    Names shownNames() const
    {
        Names names;
        platform::TableView& table = *picker->tblView;
        // Only rows on screen have cells, so each row is scrolled into view and laid out before
        // its cell is read. A missing cell, or one that is not a UnitCell, shows as "<no cell>"
        // and fails the comparison instead of crashing.
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            table.scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::None);
            table.layoutIfNeeded();
            auto* cell = qobject_cast<UnitCell*>(table.cellForRowAtIndexPath({0, row}));
            names.push_back(cell ? cell->lblName->text() : QStringLiteral("<no cell>"));
        }
        return names;
    }

    // The row rectangle is in content coordinates, and subtracting the content offset moves its
    // centre into the viewport. For example, row 10 with 60-point rows has its centre at y 630;
    // scrolled by 400, the click lands at y 230.
    void tapRow(int row)
    {
        platform::TableView& table = *picker->tblView;
        table.scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::None);
        table.layoutIfNeeded();
        const QPoint centre = table.rectForRowAtIndexPath({0, row}).center() - QPoint(0, table.contentOffset());
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre);
    }

    // Waits until the sheet has gone, screen and all.
    bool sheetClosed()
    {
        // A QPointer becomes null when the sheet object is destroyed. So the wait ends only once
        // the presenter shows nothing and the sheet has been deleted, not merely hidden.
        QPointer<platform::ViewController> watched = sheet;
        return waitFor([&] { return !presenter->presentedViewController() && !watched; });
    }

    std::unique_ptr<platform::PhoneWindow> window;
    platform::ViewController* presenter = nullptr;
    platform::ViewController* sheet = nullptr;
    UnitListVC* picker = nullptr;
    std::vector<std::optional<UnitItem>> chosen;
    // Runs in step with chosen: entry i tells whether the sheet was presented when chosen[i]
    // arrived.
    std::vector<bool> presentedAtCallback;
};

// ---- what the list shows ---------------------------------------------------

struct SearchCase {
    const char* name;
    UnitCategory category;
    QString search;
    Names expected;
};

class UnitListSearch : public UnitListVCFixture, public ::testing::WithParamInterface<SearchCase> {};

// isSearchTextEmpty must match whether the search text was empty. processEvents runs first so the
// screenshot includes any pending repaint.
TEST_P(UnitListSearch, ShowsTheMatchingUnitsInTableOrder)
{
    const SearchCase& c = GetParam();
    open(c.category);
    search(c.search);
    EXPECT_EQ(shownNames(), c.expected);
    EXPECT_EQ(picker->isSearchTextEmpty(), c.search.isEmpty());
    processEvents();
    screenshot(window.get(), QString::fromLatin1(c.name));
}

// Expected label texts of the fraction rows, in the order they sit at the end of the volume table.
const QString kQuarterTsp = QStringLiteral("\u00BC Teaspoon");
const QString kHalfTsp = QStringLiteral("\u00BD Teaspoon");
const QString kQuarterCup = QStringLiteral("\u00BC Cup");
const QString kThirdCup = QStringLiteral("\u2153 Cup");
const QString kHalfCup = QStringLiteral("\u00BD Cup");
const QString kThreeQuarterCup = QStringLiteral("\u00BE Cup");

// These cases include the empty search, which shows a whole category. OneBlank uses time, where a
// single blank keeps all seven units.
INSTANTIATE_TEST_SUITE_P(
    Searches, UnitListSearch,
    ::testing::Values(
        SearchCase{"LengthWhole",
                   UnitCategory::length,
                   "",
                   {"Meter", "Kilometer", "Centimeter", "Millimeter", "Mile", "Yard", "Foot", "Inch"}},
        SearchCase{"VolumeWhole",
                   UnitCategory::volume,
                   "",
                   {"Liter", "Milliliter", "Gallon (US)", "Quart", "Pint", "Cup", "Fluid Ounce", "Tablespoon",
                    "Teaspoon", kQuarterTsp, kHalfTsp, kQuarterCup, kThirdCup, kHalfCup, kThreeQuarterCup}},
        SearchCase{"LetterM", UnitCategory::length, "m", {"Meter", "Kilometer", "Centimeter", "Millimeter", "Mile"}},
        SearchCase{"CapitalM", UnitCategory::length, "M", {"Meter", "Kilometer", "Centimeter", "Millimeter", "Mile"}},
        SearchCase{"In", UnitCategory::length, "in", {"Inch"}},
        SearchCase{"OneQuarter", UnitCategory::volume, "1/4", {kQuarterTsp, kQuarterCup}},
        SearchCase{"QuarterWord", UnitCategory::volume, "quarter", {kQuarterTsp, kQuarterCup, kThreeQuarterCup}},
        SearchCase{"Quart", UnitCategory::volume, "quart", {"Quart", kQuarterTsp, kQuarterCup, kThreeQuarterCup}},
        SearchCase{"Half", UnitCategory::volume, "half", {kHalfTsp, kHalfCup}},
        SearchCase{"Third", UnitCategory::volume, "third", {kThirdCup}},
        SearchCase{"HalfCharacter", UnitCategory::volume, QStringLiteral("\u00BD"), {kHalfTsp, kHalfCup}},
        SearchCase{"Tsp", UnitCategory::volume, "tsp", {"Teaspoon", kQuarterTsp, kHalfTsp}},
        SearchCase{"VolumeSlash",
                   UnitCategory::volume,
                   "/",
                   {kQuarterTsp, kHalfTsp, kQuarterCup, kThirdCup, kHalfCup, kThreeQuarterCup}},
        SearchCase{"Degree", UnitCategory::temperature, QStringLiteral("\u00B0"), {"Celsius", "Fahrenheit"}},
        SearchCase{"K", UnitCategory::temperature, "k", {"Kelvin"}},
        SearchCase{"Per", UnitCategory::speed, "per", {"Meters per Second", "Kilometers per Hour", "Miles per Hour"}},
        SearchCase{"SpeedSlash", UnitCategory::speed, "/", {"Meters per Second", "Kilometers per Hour"}},
        SearchCase{"OneBlank", UnitCategory::time, " ", {"Second", "Minute", "Hour", "Day", "Week", "Month", "Year"}},
        SearchCase{"NoMatch", UnitCategory::weight, "xyz", {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(UnitListVCFixture, RowsAreSixtyPointsAndNameTheirUnitAndSymbol)
{
    open(UnitCategory::area);
    platform::TableView& table = *picker->tblView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 6);
    // The height is checked for all six rows, read from rectForRowAtIndexPath.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(table.rectForRowAtIndexPath({0, row}).height(), 60) << row;
    auto* cell = qobject_cast<UnitCell*>(table.cellForRowAtIndexPath({0, 1}));
    // Guards the dereferences below in case row 1 has no cell or the cell is not a UnitCell.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "unitCell");
    EXPECT_EQ(cell->lblName->text(), "Square Kilometer");
    EXPECT_EQ(cell->lblSymbol->text(), QStringLiteral("km\u00B2"));
    // The accessible name joins the unit name and its symbol in parentheses, so a screen reader
    // gets both in one label.
    EXPECT_EQ(cell->accessibleName(), QStringLiteral("Square Kilometer (km\u00B2)"));
    EXPECT_EQ(cell->lblName->accessibleDescription(), "lblName");
    EXPECT_EQ(picker->tblView->accessibleDescription(), "tblView");
    EXPECT_EQ(picker->searchBar->accessibleDescription(), "searchBar");
    EXPECT_EQ(picker->searchBar->textField()->accessibleName(), "Search units");
    // The cancel button is looked up by object name, so renaming it in the scene breaks this
    // lookup.
    auto* cancel = picker->findChild<QPushButton*>("btnCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), "Cancel");
    // The sheet opens at its medium height.
    EXPECT_NEAR(sheet->height(), window->height() / 2, 2);
    screenshot(window.get(), "area");
}

// ---- choosing --------------------------------------------------------------

TEST_F(UnitListVCFixture, ATapAfterASearchHandsOverTheFilteredUnitBeforeClosing)
{
    // chosen is checked before the sheet closes and again after it, showing that dismissal adds no
    // second callback.
    open(UnitCategory::volume);
    search("half");
    tapRow(0);
    ASSERT_EQ(chosen.size(), 1u);
    ASSERT_TRUE(chosen[0].has_value());
    EXPECT_EQ(chosen[0]->name, kHalfTsp.toStdString()) << "the first row of the filtered list";
    EXPECT_TRUE(presentedAtCallback[0]) << "the callback runs before the sheet starts to close";
    EXPECT_TRUE(sheetClosed());
    EXPECT_EQ(chosen.size(), 1u);
}

// After the search is cleared, the tap on row 2 indexes the full eight-row table and gives
// Centimeter, not a row from the earlier "in" result.
TEST_F(UnitListVCFixture, AnEmptiedSearchBringsBackTheWholeCategoryAndTapsChooseFromIt)
{
    open(UnitCategory::length);
    search("in");
    ASSERT_EQ(shownNames(), Names{"Inch"});
    search("");
    EXPECT_EQ(shownNames().size(), 8u);
    tapRow(2);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->name, "Centimeter");
    EXPECT_TRUE(sheetClosed());
}

TEST_F(UnitListVCFixture, WithoutACallbackATapOnlyCloses)
{
    // false leaves the callback unset, so the only effect checked is the sheet going away.
    open(UnitCategory::time, false);
    tapRow(0);
    EXPECT_TRUE(sheetClosed());
}

// ---- closing without a choice ----------------------------------------------

struct CloseCase {
    const char* name;
    // A plain function pointer, so each way out is a lambda with no captures that gets the fixture
    // and picker as arguments.
    void (*close)(UnitListVCFixture& fixture, UnitListVC& picker);
};

class UnitListClose : public UnitListVCFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UnitListClose, ClosesWithoutCallingBack)
{
    // A search is typed first, so each way out must work while the field holds text and focus.
    // chosen staying empty means the callback is not called at all, not even with an empty
    // optional.
    open(UnitCategory::weight);
    search("g");
    GetParam().close(*this, *picker);
    EXPECT_TRUE(sheetClosed());
    EXPECT_TRUE(chosen.empty());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, UnitListClose,
                         ::testing::Values(CloseCase{"Cancel",
                                                     [](UnitListVCFixture&, UnitListVC& picker) {
                                                         QTest::mouseClick(picker.findChild<QPushButton*>("btnCancel"),
                                                                           Qt::LeftButton);
                                                     }},
                                           CloseCase{"Escape",
                                                     [](UnitListVCFixture&, UnitListVC& picker) {
                                                         // The key goes to the search field, which holds
                                                         // focus since open.
                                                         QTest::keyClick(picker.searchBar->textField(), Qt::Key_Escape);
                                                     }},
                                           CloseCase{"SwipeDown",
                                                     [](UnitListVCFixture&, UnitListVC& picker) {
                                                         // Drags 120 points down from near the header's top
                                                         // edge, in two moves.
                                                         // AShortDragOnTheHeaderKeepsTheSheetOpen shows that
                                                         // 30 points does not dismiss, so the threshold lies
                                                         // between 30 and 120.
                                                         auto* header = picker.findChild<QWidget*>("viewHeader");
                                                         const QPoint start(header->width() / 2, 4);
                                                         QTest::mousePress(header, Qt::LeftButton, {}, start);
                                                         QTest::mouseMove(header, start + QPoint(0, 40));
                                                         QTest::mouseMove(header, start + QPoint(0, 120));
                                                         QTest::mouseRelease(header, Qt::LeftButton, {},
                                                                             start + QPoint(0, 120));
                                                     }}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(UnitListVCFixture, AShortDragOnTheHeaderKeepsTheSheetOpen)
{
    open(UnitCategory::weight);
    auto* header = picker->findChild<QWidget*>("viewHeader");
    const QPoint start(header->width() / 2, 4);
    QTest::mousePress(header, Qt::LeftButton, {}, start);
    QTest::mouseMove(header, start + QPoint(0, 30));
    QTest::mouseRelease(header, Qt::LeftButton, {}, start + QPoint(0, 30));
    // Lets any dismissal the release might start begin; the sheet must still be the presented
    // screen afterwards.
    processEvents();
    EXPECT_EQ(presenter->presentedViewController(), sheet);
}

} // namespace
