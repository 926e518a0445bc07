/*
 * Drives the unit converter screen through a real window, as a user would, to check typing,
 * conversions, unit and category choice, accessibility and number locales. The fixture loads the
 * main storyboard into a phone window, opens the converter from the start menu, and offers helpers
 * that press keypad keys, turn the category wheel and pick units from the presented sheet. Tests
 * then read the amount, result and banner texts, and the haptic and review-prompt counts, to check
 * the outcome. Each test's SetUp forces LC_ALL to en_US before the screen opens, and TearDown puts
 * back whatever LC_ALL held before.
 */
#include "converters/UnitConverterVC.h"
#include "app/LaunchVC.h"
#include "app/SettingsVC.h"
#include "app/SharedColors.h"
#include "converters/AmountEntryRules.h"
#include "converters/UnitCell.h"
#include "converters/UnitConverter.h"
#include "converters/UnitListVC.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Console.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/views/Layer.h"
#include "platform/qt/views/PickerViewRow.h"
#include "platform/qt/views/View.h"
#include "tests/support/UiTest.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Degree sign used to build the temperature unit labels and banner expected by the category cases.
const QString kDegree = QStringLiteral("\u00B0");

// The start menu in the window; each test opens the unit converter from it,
// as a user does, with numbers in the locale the test names.
class UnitConverterFixture : public testsupport::UiTest {
protected:
    // Runs once for the whole suite, before any SetUp loads the storyboard.
    static void SetUpTestSuite() { registerApplicationClasses(); }

    void SetUp() override
    {
        UiTest::SetUp();
        // Saves LC_ALL before it is overwritten so TearDown can restore the exact earlier value,
        // or unset it if there was none.
        if (const char* all = std::getenv("LC_ALL"))
            m_savedLocale = all;
        // en_US gives comma grouping and a point for decimals, which expected strings such as
        // "1,234" rely on; the locale tests switch locale later.
        useLocale("en_US.UTF-8");
        board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        window = std::make_unique<platform::PhoneWindow>();
        // qobject_cast yields null if the initial controller is not a navigation controller, and
        // the assert then stops the test before nav is used.
        nav = qobject_cast<platform::NavigationController*>(board->instantiateInitialViewController());
        ASSERT_NE(nav, nullptr);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        // The window must be active before mouse clicks and keyboard focus in the tests can reach
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Every test therefore begins on the converter screen with screen already set.
        openFromStartMenu();
    }

    void TearDown() override
    {
        // Restores the saved locale, or removes LC_ALL if none was saved, so one test's locale
        // never leaks into the next.
        if (m_savedLocale)
            ::setenv("LC_ALL", m_savedLocale->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        UiTest::TearDown();
    }

    static void useLocale(const char* name) { ::setenv("LC_ALL", name, 1); }

    // Needs the start menu on top of nav; it is also called again after going back to the menu.
    void openFromStartMenu()
    {
        auto* entry = nav->topViewController()->findChild<QPushButton*>("btnUnitConverter");
        ASSERT_NE(entry, nullptr) << "the start menu offers the unit converter";
        QTest::mouseClick(entry, Qt::LeftButton);
        // First waits for the converter to become the top controller, then, after taking it as
        // screen, for the push transition to finish.
        ASSERT_TRUE(waitFor([&] { return qobject_cast<UnitConverterVC*>(nav->topViewController()); }));
        screen = qobject_cast<UnitConverterVC*>(nav->topViewController());
        ASSERT_TRUE(waitFor([&] { return !nav->isTransitioning(); }));
        processEvents();
        // Clears haptics recorded while opening, so the impacts a test counts come only from its
        // own key presses.
        services().haptics().clear();
    }

    // Maps one character to a keypad key: letters name the non-digit keys, and digits 1 to 9 land
    // on keys[3] to keys[11]; for '5', '5' minus '1' is 4, plus 3 gives keys[7].
    UIButtonX* key(char c) const
    {
        const auto keys = screen->keypadKeys();
        switch (c) {
        case '.':
            return keys[0];
        case 'Z': // "00"
            return keys[2];
        case 'B': // backspace
            return keys[12];
        case 'S': // sign
            return keys[13];
        case 'W': // the keypad's swap key: settings
            return keys[14];
        case 'C': // clear
            return keys[15];
        case '0':
            return keys[1];
        default:
            return keys[static_cast<std::size_t>(c - '1') + 3];
        }
    }

    // Clicks the keys in order, so "5SB" types 5, changes the sign, then deletes one character.
    void press(const std::string& keys)
    {
        for (char c : keys)
            QTest::mouseClick(key(c), Qt::LeftButton);
    }

    // The window as the user sees it once pending layouts have run.
    void shot(const QString& state)
    {
        // Lets pending layouts and repaints run so the screenshot matches what the user would see.
        processEvents();
        screenshot(window.get(), state);
    }

    QPushButton* control(const char* name) const { return screen->findChild<QPushButton*>(name); }

    // The entered amount as shown, including the grouping separators the locale adds.
    QString amount() const { return screen->txtBaseValue->text(); }
    QString result() const { return screen->txtResultValue->text(); }
    QString banner() const { return screen->lblBannerConversion->text(); }

    // Turns the wheel with the keyboard to a category's row.
    void chooseCategory(int row)
    {
        // Home puts the wheel on row 0 whatever its current row, then one Down per row; row 3
        // steps Length, Weight, Temperature, Volume.
        platform::PickerView& wheel = *screen->categoryPicker;
        wheel.setFocus();
        QTest::keyClick(&wheel, Qt::Key_Home);
        for (int i = 0; i < row; ++i)
            QTest::keyClick(&wheel, Qt::Key_Down);
    }

    // Opens the unit picker from one side's unit control.
    UnitListVC* openPicker(const char* unitControl)
    {
        // The click presents a sheet whose navigation controller holds the unit list; either cast
        // failing gives null, which callers assert on.
        QTest::mouseClick(control(unitControl), Qt::LeftButton);
        platform::ViewController* sheet = screen->presentedViewController();
        auto* sheetNav = qobject_cast<platform::NavigationController*>(sheet);
        auto* picker = sheetNav ? qobject_cast<UnitListVC*>(sheetNav->topViewController()) : nullptr;
        if (picker) {
            // Waits for the search field to take focus so text typed next reaches it.
            waitFor([&] { return picker->searchBar->textField()->hasFocus(); });
            processEvents();
        }
        return picker;
    }

    void tapRow(UnitListVC& picker, int row)
    {
        platform::TableView& table = *picker.tblView;
        // Scrolls the row into view and lays out the table so its row rectangle is current before
        // the click.
        table.scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::None);
        table.layoutIfNeeded();
        // The row rectangle is in content coordinates; subtracting the content offset turns it
        // into viewport coordinates, so a centre at y 500 with offset 300 is clicked at y 200.
        const QPoint centre = table.rectForRowAtIndexPath({0, row}).center() - QPoint(0, table.contentOffset());
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, centre);
    }

    bool sheetGone() const
    {
        // Returns the wait's outcome so callers can assert that the sheet was dismissed.
        return waitFor([&] { return screen->presentedViewController() == nullptr; });
    }

    // Chooses a unit by its row in the current category for one side, and
    // waits for the queued refresh of the labels.
    void chooseUnit(const char* unitControl, int row)
    {
        // The row must choose a unit different from that side's current one, or the labels never
        // change and the final wait fails.
        UnitListVC* picker = openPicker(unitControl);
        ASSERT_NE(picker, nullptr);
        // Both labels are joined so a change on either side ends the wait.
        const QString before = screen->lblBaseUnit->text() + screen->lblResultUnit->text();
        tapRow(*picker, row);
        ASSERT_TRUE(sheetGone());
        ASSERT_TRUE(waitFor([&] { return screen->lblBaseUnit->text() + screen->lblResultUnit->text() != before; }));
    }

    // Set in SetUp; nav and screen below are filled from it and from openFromStartMenu.
    std::shared_ptr<platform::Storyboard> board;
    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    UnitConverterVC* screen = nullptr;

private:
    // Empty when LC_ALL was unset at SetUp.
    std::optional<std::string> m_savedLocale;
};

// ---- on load ---------------------------------------------------------------

TEST_F(UnitConverterFixture, OpensOnMetersToKilometersWithAnEmptyAmount)
{
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(screen->sceneIdentifier(), "unitConverterVC");
    EXPECT_EQ(screen->currentCategory(), UnitCategory::length);
    EXPECT_EQ(screen->lblBaseUnit->text(), "Meter (m)");
    EXPECT_EQ(screen->lblBaseSymbol->text(), "m");
    EXPECT_EQ(screen->lblResultUnit->text(), "Kilometer (km)");
    EXPECT_EQ(screen->lblResultSymbol->text(), "km");
    EXPECT_EQ(amount(), "");
    // With an empty amount the result still shows 0.
    EXPECT_EQ(result(), "0");
    // A value below one drops its leading zero, as in .001 for a kilometre per metre.
    EXPECT_EQ(banner(), "1 m = .001 km");
    for (UITextFieldX* field : {screen->txtBaseValue.data(), screen->txtResultValue.data()}) {
        EXPECT_TRUE(field->hasEmptyInputView());
        EXPECT_EQ(field->placeholderText(), "0");
        EXPECT_EQ(field->placeholderColor(), platform::SystemColor::lightGray());
    }
    // The sides are pills and the keys round.
    for (QWidget* side : {screen->viewBase.data(), screen->viewResult.data()})
        EXPECT_DOUBLE_EQ(platform::Layer::cornerRadius(side), platform::View::frame(side).height() / 2);
    // Every key is expected to have half of the one key's height as its radius, so all keys share
    // that height.
    const double keyRadius = platform::View::frame(screen->btnOneCalc).height() / 2;
    for (UIButtonX* k : screen->keypadKeys())
        EXPECT_DOUBLE_EQ(k->layer().cornerRadius(), keyRadius) << k->objectName().toStdString();
    shot("load");
}

TEST_F(UnitConverterFixture, EveryOutletAndControlIsNamedForAssistiveTechnology)
{
    // Each outlet must exist and carry its own object name as its accessible description.
    const char* outlets[] = {
        "categoryPicker",   "viewBase",     "lblBaseUnit",    "lblBaseSymbol",       "viewResult",   "lblResultUnit",
        "lblResultSymbol",  "txtBaseValue", "txtResultValue", "lblBannerConversion", "btnDotCalc",   "btnZeroCalc",
        "btnExtraZeroCalc", "btnOneCalc",   "btnTwoCalc",     "btnThreeCalc",        "btnFourCalc",  "btnFiveCalc",
        "btnSixCalc",       "btnSevenCalc", "btnEightCalc",   "btnNineCalc",         "btnBackspace", "btnPlusMinus",
        "btnSwap",          "btnClear"};
    for (const char* name : outlets) {
        auto* outlet = screen->findChild<QWidget*>(name);
        ASSERT_NE(outlet, nullptr) << name;
        EXPECT_EQ(outlet->accessibleDescription(), QString::fromLatin1(name));
    }
    // Buttons that must be visible with a spoken label; the unit buttons' labels include the
    // current unit names, and the keypad swap key reads "Settings".
    const std::pair<const char*, QString> named[] = {{"btnBack", "Back"},
                                                     {"btnSwitchUnits", "Swap units"},
                                                     {"btnBackspace", "Delete"},
                                                     {"btnPlusMinus", "Change sign"},
                                                     {"btnSwap", "Settings"},
                                                     {"btnClear", "Clear"},
                                                     {"btnBaseUnit", "Convert from Meter (m)"},
                                                     {"btnResultUnit", "Convert to Kilometer (km)"}};
    for (const auto& [name, label] : named) {
        auto* button = screen->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_EQ(button->accessibleName(), label) << name;
    }
}

// ---- the keypad ------------------------------------------------------------

struct TypingCase {
    // Used as the test's name suffix and as the screenshot name.
    const char* name;
    // Keys in the letter code that key() understands.
    std::string keys;
    QString amount;
    QString result;
};

// Reuses the fixture's window and helpers with a TypingCase per run.
class UnitConverterTyping : public UnitConverterFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(UnitConverterTyping, ShowsTheAmountAndItsConversion)
{
    const TypingCase& c = GetParam();
    press(c.keys);
    EXPECT_EQ(amount(), c.amount);
    EXPECT_EQ(result(), c.result);
    // Typing changes only the amount and result, never the banner.
    EXPECT_EQ(banner(), "1 m = .001 km") << "the banner depends only on the units";
    // Every key, accepted or refused, plays one light impact.
    EXPECT_EQ(services().haptics().impacts(),
              std::vector<platform::Haptics::Impact>(c.keys.size(), platform::Haptics::Impact::Light));
    // Typing asks for no review; only the clear key does, as the next test checks.
    EXPECT_EQ(services().reviewPrompt().requests(), 0);
    shot(QString::fromLatin1(c.name));
}

// Grouped: 1234 m gives 1.234 km. TwelveDigits: 123456789012 m is 123456789.012 km, shown in
// scientific form with four decimals. The thirteenth digit is refused. DoubleZeroRefusedWhole:
// eleven digits plus "00" would exceed twelve, so neither zero is added. Sign gives -0.005,
// keeping the leading zero that .005 drops. BackspaceToLoneMinus: deleting the 5 from -5 leaves an
// empty amount.
INSTANTIATE_TEST_SUITE_P(
    Keys, UnitConverterTyping,
    ::testing::Values(TypingCase{"OneDigit", "1", "1", ".001"}, TypingCase{"Grouped", "1234", "1,234", "1.234"},
                      TypingCase{"ZeroOnEmpty", "0", "0", "0"}, TypingCase{"ZeroOnZero", "00", "0", "0"},
                      TypingCase{"DoubleZeroOnZero", "0Z", "0", "0"}, TypingCase{"DigitAfterZero", "05", "5", ".005"},
                      TypingCase{"DoubleZeroOnEmpty", "Z", "0", "0"},
                      TypingCase{"TwelveDigits", "123456789012", "123,456,789,012", "1.2346e+08"},
                      TypingCase{"ThirteenthDigitRefused", "1234567890123", "123,456,789,012", "1.2346e+08"},
                      TypingCase{"DoubleZeroRefusedWhole", "12345678901Z", "12,345,678,901", "1.2346e+07"},
                      TypingCase{"DotOnEmpty", ".", "", "0"}, TypingCase{"PointTyped", "1.", "1.", ".001"},
                      TypingCase{"Fraction", "1.5", "1.5", ".0015"},
                      TypingCase{"SecondPointRefused", "1.5.", "1.5", ".0015"},
                      TypingCase{"Sign", "5S", "-5", "-0.005"}, TypingCase{"SignTwice", "5SS", "5", ".005"},
                      TypingCase{"SignOnEmpty", "S", "", "0"}, TypingCase{"Backspace", "1234B", "123", ".123"},
                      TypingCase{"BackspaceToLoneMinus", "5SB", "", "0"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

TEST_F(UnitConverterFixture, ClearEmptiesTheAmountAndAsksForAReview)
{
    press("12");
    // Clear empties the amount, resets the result to 0 and requests one review prompt.
    press("C");
    EXPECT_EQ(amount(), "");
    EXPECT_EQ(result(), "0");
    EXPECT_EQ(banner(), "1 m = .001 km");
    EXPECT_EQ(services().reviewPrompt().requests(), 1);
}

TEST_F(UnitConverterFixture, TheKeypadsSwapKeyPushesTheSettingsScreen)
{
    press("7");
    // W is the keypad's swap key, which pushes settings rather than swapping the units.
    press("W");
    ASSERT_TRUE(
        waitFor([&] { return qobject_cast<SettingsVC*>(nav->topViewController()) && !nav->isTransitioning(); }));
    EXPECT_EQ(nav->topViewController()->sceneIdentifier(), "settingsVC");
    // The units and the amount stay as they were behind the pushed settings screen.
    EXPECT_EQ(screen->lblBaseUnit->text(), "Meter (m)") << "the units do not swap";
    EXPECT_EQ(amount(), "7");
    shot("settings");
}

TEST_F(UnitConverterFixture, KeysThatNoOutletIsTypeZeroOrOnlyLeaveALine)
{
    press("5");
    // A button that is no outlet of the screen, passed straight to the key actions.
    QPushButton stranger;
    screen->btnCalcNumberAction(&stranger);
    // The number action treats an unknown sender as zero, so "5" becomes "50".
    EXPECT_EQ(amount(), "50");
    // Collects the lines printed while it is alive, so the check below sees only the menu action's
    // line.
    platform::ConsoleCapture console;
    screen->btnCalcMenuAction(&stranger);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"Default Called"});
    EXPECT_EQ(amount(), "50");
}

TEST_F(UnitConverterFixture, TheKeyboardTypesOnTheKeypad)
{
    // Keyboard typing in the amount field follows the keypad's entry rules.
    QTest::keyClicks(screen->txtBaseValue, "12.5");
    EXPECT_EQ(amount(), "12.5");
    QTest::keyClick(screen->txtBaseValue, Qt::Key_Backspace);
    // Backspace removes only the last character, so "12.5" becomes "12.".
    EXPECT_EQ(amount(), "12.");
}

TEST_F(UnitConverterFixture, BackReturnsToTheStartMenuWhichOffersTheConverterByName)
{
    QTest::mouseClick(control("btnBack"), Qt::LeftButton);
    // Waits until the start menu is on top and the pop has finished before reading it.
    ASSERT_TRUE(waitFor([&] { return qobject_cast<LaunchVC*>(nav->topViewController()) && !nav->isTransitioning(); }));
    auto* menu = qobject_cast<LaunchVC*>(nav->topViewController());
    // The converter entry is a separate button and label, not a third table row.
    EXPECT_EQ(menu->tblView->numberOfRowsInSection(0), 2) << "the menu's own entries stay two";
    auto* entry = menu->findChild<QPushButton*>("btnUnitConverter");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->accessibleName(), "Unit Converter");
    auto* label = menu->findChild<QLabel*>("lblUnitConverter");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Unit Converter");
    shot("startMenu");
    // A new visit starts again from "Length".
    openFromStartMenu();
    EXPECT_EQ(screen->currentCategory(), UnitCategory::length);
}

// ---- units -----------------------------------------------------------------

TEST_F(UnitConverterFixture, SwapExchangesTheUnitsAndKeepsTheAmount)
{
    // The switch button exchanges the two units at once, and the banner follows.
    QTest::mouseClick(control("btnSwitchUnits"), Qt::LeftButton);
    EXPECT_EQ(screen->lblBaseUnit->text(), "Kilometer (km)");
    EXPECT_EQ(screen->lblResultUnit->text(), "Meter (m)");
    EXPECT_EQ(banner(), "1 km = 1,000 m");
    press("1234");
    // 1234 km is 1,234,000 m, which is shown in scientific form.
    EXPECT_EQ(result(), "1.2340e+06");
    // Switching back keeps the amount and converts it again: 1234 m gives 1.234 km.
    QTest::mouseClick(control("btnSwitchUnits"), Qt::LeftButton);
    EXPECT_EQ(amount(), "1,234");
    EXPECT_EQ(result(), "1.234");
    EXPECT_EQ(banner(), "1 m = .001 km");
}

TEST_F(UnitConverterFixture, UnitsChosenInThePickerForBothSidesConvertTheAmount)
{
    press("3");
    // Rows 6 and 7 of the length list; the base is changed first, so the result change is then a
    // different unit.
    chooseUnit("btnBaseUnit", 6);   // Foot
    chooseUnit("btnResultUnit", 7); // Inch
    EXPECT_EQ(screen->lblBaseUnit->text(), "Foot (ft)");
    EXPECT_EQ(screen->lblResultUnit->text(), "Inch (in)");
    EXPECT_EQ(amount(), "3");
    // 3 ft at 12 in per foot gives 36.
    EXPECT_EQ(result(), "36");
    EXPECT_EQ(banner(), "1 ft = 12 in");
    shot("footToInch");
}

TEST_F(UnitConverterFixture, TheChoiceLandsAtOnceAndTheLabelsAfterTheCurrentWork)
{
    UnitListVC* picker = openPicker("btnResultUnit");
    ASSERT_NE(picker, nullptr);
    // Calls the selection directly, skipping the table, to see what changes synchronously.
    picker->selectUnit({0, 4}); // Mile
    // The chosen unit is stored at once.
    ASSERT_TRUE(screen->targetUnit().has_value());
    EXPECT_EQ(screen->targetUnit()->name, "Mile");
    EXPECT_EQ(screen->lblResultUnit->text(), "Kilometer (km)") << "the labels wait for the queued refresh";
    // The labels change only once the queued refresh has run.
    ASSERT_TRUE(waitFor([&] { return screen->lblResultUnit->text() == "Mile (mi)"; }));
    EXPECT_TRUE(sheetGone());
}

TEST_F(UnitConverterFixture, ThePickerIsAPageSheetOfTheCurrentCategory)
{
    // Row 3 of the wheel is Volume, so the picker lists volume units.
    chooseCategory(3); // Volume
    UnitListVC* picker = openPicker("btnBaseUnit");
    ASSERT_NE(picker, nullptr);
    platform::ViewController* sheet = screen->presentedViewController();
    EXPECT_EQ(sheet->sceneIdentifier(), "rootNavUnit");
    EXPECT_EQ(sheet->modalPresentationStyle(), platform::ViewController::PresentationStyle::PageSheet);
    EXPECT_EQ(sheet->sheetDetents(),
              (QList<platform::ViewController::SheetDetent>{platform::ViewController::SheetDetent::Medium,
                                                            platform::ViewController::SheetDetent::Large}));
    EXPECT_EQ(picker->category(), UnitCategory::volume);
    // Volume lists 15 units before any search.
    EXPECT_EQ(picker->tblView->numberOfRowsInSection(0), 15);
    shot("volumePicker");
    QTest::keyClicks(picker->searchBar->textField(), "quart");
    // Searching "quart" narrows the list to 4 rows, and row 0 is then Quart.
    EXPECT_EQ(picker->tblView->numberOfRowsInSection(0), 4);
    shot("quart");
    tapRow(*picker, 0);
    ASSERT_TRUE(sheetGone());
    ASSERT_TRUE(waitFor([&] { return screen->lblBaseUnit->text() == "Quart (qt)"; }));
    // The result side stays on Milliliter, the volume default, so the banner converts a quart to
    // millilitres.
    EXPECT_EQ(banner(), "1 qt = 946.353 mL");
}

TEST_F(UnitConverterFixture, CancelAndEscapeLeaveEverythingAsItWas)
{
    // The amount set here must survive both dismissals.
    press("42");
    // Way 0 opens the base side and taps Cancel; way 1 opens the result side and presses Escape in
    // the search field.
    for (int way = 0; way < 2; ++way) {
        UnitListVC* picker = openPicker(way == 0 ? "btnBaseUnit" : "btnResultUnit");
        ASSERT_NE(picker, nullptr);
        QTest::keyClicks(picker->searchBar->textField(), "mi");
        if (way == 0)
            QTest::mouseClick(picker->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        else
            QTest::keyClick(picker->searchBar->textField(), Qt::Key_Escape);
        ASSERT_TRUE(sheetGone());
        // Runs any queued refresh so an unwanted unit change would show in the checks below.
        processEvents();
        EXPECT_EQ(screen->lblBaseUnit->text(), "Meter (m)");
        EXPECT_EQ(screen->lblResultUnit->text(), "Kilometer (km)");
        EXPECT_EQ(amount(), "42");
    }
}

TEST_F(UnitConverterFixture, AChoiceAfterTheScreenHasGoneIsDropped)
{
    UnitListVC* picker = openPicker("btnBaseUnit");
    ASSERT_NE(picker, nullptr);
    // Keeps the picker's callback so it can be called after its screen is destroyed.
    const auto callback = picker->selectedUnitCallback();
    // A QPointer turns null when the object it watches is destroyed.
    QPointer<UnitConverterVC> watched = screen;
    // Dismisses the sheet and pops the screen without animation, so destruction does not wait on a
    // transition.
    screen->dismissViewControllerAnimated(false);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(waitFor([&] { return !watched; })) << "the popped screen goes";
    // Hands the callback the length list's third unit after the screen is gone; the test passes if
    // nothing fails here.
    callback(UnitConverter::shared().unitsForCategory(UnitCategory::length).at(2));
    processEvents();
    SUCCEED() << "nothing is applied to a screen that has gone";
}

// ---- the category wheel ----------------------------------------------------

struct CategoryCase {
    const char* name;
    int row;
    UnitCategory category;
    QString baseUnit;
    QString resultUnit;
    QString banner;
};

// Reuses the fixture with a CategoryCase per run.
class UnitConverterCategory : public UnitConverterFixture, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(UnitConverterCategory, AWheelTurnSetsTheDefaultUnitsAndEmptiesTheAmount)
{
    const CategoryCase& c = GetParam();
    // Types an amount first so the emptying on a category change can be seen.
    press("12");
    chooseCategory(c.row);
    EXPECT_EQ(screen->categoryPicker->selectedRowInComponent(0), c.row);
    EXPECT_EQ(screen->currentCategory(), c.category);
    EXPECT_EQ(screen->lblBaseUnit->text(), c.baseUnit);
    EXPECT_EQ(screen->lblResultUnit->text(), c.resultUnit);
    EXPECT_EQ(banner(), c.banner);
    // Row 0 is already selected, so the wheel does not move and the amount is not checked.
    if (c.row > 0) {
        EXPECT_EQ(amount(), "");
        EXPECT_EQ(result(), "0");
    }
    shot(QString::fromLatin1(c.name));
}

// Each case gives a category's default units and banner: 1 °C is 1 × 9/5 + 32 = 33.8 °F; 1 m² is
// 1.0000e-06 km², so small values also use scientific form; 1 s is 1/60 min, shown as .016667.
INSTANTIATE_TEST_SUITE_P(
    Wheel, UnitConverterCategory,
    ::testing::Values(CategoryCase{"Length", 0, UnitCategory::length, "Meter (m)", "Kilometer (km)", "1 m = .001 km"},
                      CategoryCase{"Weight", 1, UnitCategory::weight, "Kilogram (kg)", "Gram (g)", "1 kg = 1,000 g"},
                      CategoryCase{"Temperature", 2, UnitCategory::temperature, "Celsius (" + kDegree + "C)",
                                   "Fahrenheit (" + kDegree + "F)", "1 " + kDegree + "C = 33.8 " + kDegree + "F"},
                      CategoryCase{"Volume", 3, UnitCategory::volume, "Liter (L)", "Milliliter (mL)", "1 L = 1,000 mL"},
                      CategoryCase{"Area", 4, UnitCategory::area, QStringLiteral("Square Meter (m\u00B2)"),
                                   QStringLiteral("Square Kilometer (km\u00B2)"),
                                   QStringLiteral("1 m\u00B2 = 1.0000e-06 km\u00B2")},
                      CategoryCase{"Speed", 5, UnitCategory::speed, "Meters per Second (m/s)",
                                   "Kilometers per Hour (km/h)", "1 m/s = 3.599997 km/h"},
                      CategoryCase{"Time", 6, UnitCategory::time, "Second (s)", "Minute (min)", "1 s = .016667 min"}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

TEST_F(UnitConverterFixture, TheWheelShowsTheSevenCategoriesInTheHomeColour)
{
    platform::PickerView& wheel = *screen->categoryPicker;
    // One component of seven rows, starting on row 0.
    EXPECT_EQ(wheel.numberOfComponents(), 1);
    ASSERT_EQ(wheel.numberOfRowsInComponent(0), 7);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 0);
    const QString titles[] = {"Length", "Weight", "Temperature", "Volume", "Area", "Speed", "Time"};
    for (int row = 0; row < 7; ++row) {
        platform::PickerViewRow* view = wheel.viewForRow(row, 0);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->title(), titles[row]);
        // Every row title uses the home text colour.
        EXPECT_EQ(view->titleColor(), SharedColors::textColorHome().value());
        // A screen reader reads each row by its title and can choose it.
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(view);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), titles[row]);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        // Only row 0, the selected one, reports itself selected.
        EXPECT_EQ(item->state().selected, row == 0);
    }
    // The wheel itself is read as a list named "Category".
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&wheel);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Category");
}

TEST_F(UnitConverterFixture, TheWheelTurnsByMouseWheelDragTapKeyboardAndScreenReader)
{
    platform::PickerView& wheel = *screen->categoryPicker;
    // Every gesture below is measured from the wheel's middle.
    const QPoint middle(wheel.width() / 2, wheel.height() / 2);
    // One notch away from the user brings the next row to the middle.
    QWheelEvent notch(middle, wheel.mapToGlobal(middle), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wheel, &notch);
    // One notch moves from Length to Weight.
    EXPECT_EQ(screen->currentCategory(), UnitCategory::weight);
    // A drag of two rows upwards comes to rest two rows further.
    const int rowHeight = wheel.rowHeight();
    QTest::mousePress(&wheel, Qt::LeftButton, {}, middle);
    QTest::mouseMove(&wheel, middle - QPoint(0, rowHeight));
    // The drag goes just over two row heights upwards before release.
    QTest::mouseMove(&wheel, middle - QPoint(0, 2 * rowHeight + 3));
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, middle - QPoint(0, 2 * rowHeight + 3));
    // Two rows past Weight is Volume.
    EXPECT_EQ(screen->currentCategory(), UnitCategory::volume);
    // A tap on the row above the middle brings it there.
    QTest::mouseClick(&wheel, Qt::LeftButton, {}, middle - QPoint(0, rowHeight));
    // The row above the middle is the previous row, Temperature.
    EXPECT_EQ(screen->currentCategory(), UnitCategory::temperature);
    // The arrow keys step, and stop at the ends.
    wheel.setFocus();
    QTest::keyClick(&wheel, Qt::Key_End);
    // End jumps to the last row, Time, and Down there stays put.
    EXPECT_EQ(screen->currentCategory(), UnitCategory::time);
    QTest::keyClick(&wheel, Qt::Key_Down);
    EXPECT_EQ(screen->currentCategory(), UnitCategory::time);
    QTest::keyClick(&wheel, Qt::Key_Up);
    // Up steps back one row to Speed.
    EXPECT_EQ(screen->currentCategory(), UnitCategory::speed);
    // An assistive technology presses a row.
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(wheel.viewForRow(4, 0));
    ASSERT_NE(area, nullptr);
    area->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(screen->currentCategory(), UnitCategory::area);
    EXPECT_EQ(wheel.selectedRowInComponent(0), 4);
    // Waits for the turning to stop so the screenshot shows the wheel at rest.
    ASSERT_TRUE(waitFor([&] { return !wheel.isTurning(); }));
    shot("area");
}

// ---- locales ---------------------------------------------------------------

struct LocaleCase {
    // Used for the test name and the screenshot.
    const char* name;
    // The name written to LC_ALL.
    const char* posixLocale;
    // The name given to ICU when the amount is parsed and the expected result formatted.
    const char* icuLocale;
};

// Reuses the fixture with a LocaleCase per run.
class UnitConverterLocale : public UnitConverterFixture, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(UnitConverterLocale, TheAmountReadsBackAsTheValueTheResultShows)
{
    const LocaleCase& c = GetParam();
    // LC_ALL changes after the screen has opened, before any digit is typed.
    useLocale(c.posixLocale);
    QTest::mouseClick(control("btnSwitchUnits"), Qt::LeftButton); // kilometres to metres
    // 1234567.5 km is typed, so the result is 1,234,567,500 m.
    press("1234567.5");
    // The grouped amount must read back, under the ICU locale, as exactly the typed value.
    const std::optional<double> value = AmountEntryRules::parse(amount().toStdString(), c.icuLocale);
    ASSERT_TRUE(value.has_value()) << amount().toStdString();
    EXPECT_DOUBLE_EQ(*value, 1234567.5);
    // In every locale listed the amount must end in ".5".
    EXPECT_TRUE(amount().endsWith(".5"));
    // The result must match the converter's own formatting of the same value in that locale.
    EXPECT_EQ(result().toStdString(), UnitConverter::formatResult(1234567.5 * 1000, icu::Locale(c.icuLocale)));
    shot(QString::fromLatin1(c.name));
}

// German, Hindi and English locales are covered, each named both for LC_ALL and for ICU.
INSTANTIATE_TEST_SUITE_P(Numbers, UnitConverterLocale,
                         ::testing::Values(LocaleCase{"German", "de_DE.UTF-8", "de_DE"},
                                           LocaleCase{"Hindi", "hi_IN.UTF-8", "hi_IN"},
                                           LocaleCase{"English", "en_US.UTF-8", "en_US"}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

} // namespace
