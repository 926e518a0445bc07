/*
 * Drives the real home screen through its widgets. Each test loads the "homeVC" controller from
 * the Main storyboard inside a navigation controller and phone window. It then clicks keypad
 * buttons or sends key, paste, drop and input-method events, and checks the fields, the message
 * label, the underline and the haptics recorded by the test services. The fixture's helpers map
 * characters to keypad buttons so that table-driven suites can type whole key strings. Timed
 * behaviour is checked by installing a manual main queue, and the key-file tests point the main
 * bundle at a test resource folder before a second screen loads.
 */
#include "cards/HomeViewController.h"
#include "app/NSDataAES.h"
#include "app/ServiceKeyFile.h"
#include "app/SharedColors.h"
#include "main/ScreenRegistry.h"
#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/core/Haptics.h"
#include "platform/core/Services.h"
#include "platform/qt/AssetCatalog.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/navigation/PhoneWindow.h"
#include "platform/qt/views/Layer.h"
#include "platform/qt/views/View.h"
#include "tests/support/UiTest.h"
#include "ui/Keypad.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <chrono>
#include <fstream>

namespace {

using Style = platform::Haptics::Impact;
using namespace std::chrono_literals;

// The fixture owns the storyboard and window, while nav and screen are raw pointers handed to the
// window's hierarchy and never deleted here.
class HomeViewControllerTest : public testsupport::UiTest {
protected:
    // Registers the application's classes once for the suite, before any storyboard is opened.
    static void SetUpTestSuite() { registerApplicationClasses(); }

    void SetUp() override
    {
        UiTest::SetUp();
        board = platform::Storyboard::storyboardWithName("Main");
        ASSERT_NE(board, nullptr);
        window = std::make_unique<platform::PhoneWindow>();
        nav = new platform::NavigationController;
        screen = qobject_cast<HomeViewController*>(board->instantiateViewControllerWithIdentifier("homeVC"));
        ASSERT_NE(screen, nullptr);
        nav->setRootViewController(screen);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        processEvents(); // the first tab's underline animation ends on the next turn
        // Haptics from showing the window are cleared, so each test sees only the impacts its own
        // presses cause.
        haptics().clear();
    }

    testsupport::RecordingHaptics& haptics() { return services().haptics(); }

    // Maps one key character to its button. The characters '1' to '9' sit at indices 3 to 11 of
    // the keypad's key list; for example, '5' is ('5' - '1') + 3 = 7.
    UIButtonX* keyFor(char c) const
    {
        switch (c) {
        case '.':
            return screen->btnDotCalc;
        case 'Z':
            return screen->btnExtraZeroCalc; // the "00" key
        case '0':
            return screen->btnZeroCalc;
        default:
            return screen->keypad()->keys().at(static_cast<std::size_t>(c - '1') + 3); // "1" … "9"
        }
    }

    // Presses keypad keys: digits, '.' and 'Z' for "00".
    void type(const std::string& keys)
    {
        for (char c : keys)
            QTest::mouseClick(keyFor(c), Qt::LeftButton);
    }

    // The processEvents call lets the underline animation finish; only after that are the tab's
    // colours, key name and history key applied.
    void selectValidateTab()
    {
        QTest::mouseClick(screen->btnCardValidate, Qt::LeftButton);
        processEvents();
    }

    // The label's colour is read from its layer as a name, so tests can compare it with a named
    // asset colour.
    QString messageColorName() const { return platform::Layer::foregroundColor(screen->lblMessage).name(); }

    std::shared_ptr<platform::Storyboard> board;
    std::unique_ptr<platform::PhoneWindow> window;
    platform::NavigationController* nav = nullptr;
    HomeViewController* screen = nullptr;
};

// Each key appends to a field holding "7", so the single "0" and the "00" key give different
// results. Starting from "7" keeps the zero rule, which acts on a field holding "0", out of the
// result.
TEST_F(HomeViewControllerTest, DigitKeysMapToTheirTexts)
{
    const std::pair<char, const char*> expected[] = {{'1', "1"}, {'5', "5"}, {'9', "9"}, {'0', "0"}, {'Z', "00"}};
    for (const auto& [c, text] : expected) {
        SCOPED_TRACE(std::string(1, c));
        screen->txtFieldLeft->setText("7");
        type(std::string(1, c));
        EXPECT_EQ(screen->txtFieldLeft->text(), QString("7") + text);
    }
}

// Both fields use an empty input view, so only the keypad and the screen's own key handling type
// into them.
TEST_F(HomeViewControllerTest, FirstAppearanceShowsTheBinTab)
{
    EXPECT_EQ(screen->selectedTab(), PresentTab::rezOdevi);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_TRUE(screen->txtFieldLeft->isVisible());
    EXPECT_TRUE(screen->txtFieldLeft->hasFocus());
    EXPECT_TRUE(screen->txtFieldLeft->text().isEmpty());
    EXPECT_EQ(screen->txtFieldLeft->placeholderText(), "____ ____");
    EXPECT_EQ(screen->txtFieldLeft->placeholderColor(), platform::SystemColor::lightGray());
    EXPECT_EQ(screen->cardTextField->placeholderText(), "XXXX XXXX XXXX XXXX");
    EXPECT_TRUE(screen->txtFieldLeft->hasEmptyInputView());
    EXPECT_TRUE(screen->cardTextField->hasEmptyInputView());
    EXPECT_FALSE(screen->cardTextField->isVisible());
    EXPECT_TRUE(screen->lblPlaceholder->isVisible());
    EXPECT_FALSE(screen->lblMessage->isVisible());
    EXPECT_EQ(screen->lblEnterCardPlaceholder->text(), "*Enter first 6 to 8 digits of credit card and tap on search");
    EXPECT_EQ(platform::Layer::foregroundColor(screen->btnRezOdevi), SharedColors::textColorHome().value());
    EXPECT_EQ(platform::Layer::foregroundColor(screen->btnCardValidate), platform::SystemColor::gray());
    EXPECT_EQ(screen->btnClear->accessibleName(), "Search");
    EXPECT_TRUE(screen->btnPlusMinus->isEnabled());
    // Keys are round after the layout: radius half the key's height.
    EXPECT_DOUBLE_EQ(screen->btnSevenCalc->layer().cornerRadius(), screen->btnOneCalc->height() / 2.0);
    // Each listed outlet carries its own name as its accessible description.
    for (const char* outlet : {"txtFieldLeft", "cardTextField", "btnClear", "lblMessage", "vwLine"})
        EXPECT_EQ(screen->findChild<QWidget*>(outlet)->accessibleDescription(), outlet);
    screenshot(window.get(), "bin_tab");
}

// A tab change has two stages. Visibility, focus, the instruction and emptying the bin field
// happen on the click. The colours, key name, history key and underline position follow only after
// the event loop turns.
TEST_F(HomeViewControllerTest, SelectingTheValidateTabSwitchesFieldsAndStyleAfterTheAnimation)
{
    type("1234");
    // The mask label is filled to show that switching tabs leaves it alone.
    screen->txtCardPlaceholder->setText("mask stays");
    QTest::mouseClick(screen->btnCardValidate, Qt::LeftButton);
    EXPECT_EQ(screen->selectedTab(), PresentTab::validate) << "the tab changes at once";
    EXPECT_TRUE(screen->cardTextField->isVisible());
    EXPECT_TRUE(screen->cardTextField->hasFocus());
    EXPECT_FALSE(screen->txtFieldLeft->isVisible());
    EXPECT_FALSE(screen->lblPlaceholder->isVisible());
    EXPECT_TRUE(screen->txtFieldLeft->text().isEmpty());
    EXPECT_EQ(screen->txtCardPlaceholder->text(), "mask stays");
    EXPECT_EQ(screen->lblEnterCardPlaceholder->text(), "*Enter your full card number and tap to validate your card.");
    EXPECT_TRUE(screen->btnPlusMinus->isEnabled()) << "the style follows when the underline has moved";
    processEvents();
    EXPECT_EQ(platform::Layer::foregroundColor(screen->btnCardValidate), SharedColors::textColorHome().value());
    EXPECT_EQ(platform::Layer::foregroundColor(screen->btnRezOdevi), platform::SystemColor::gray());
    EXPECT_EQ(screen->btnClear->accessibleName(), "Validate");
    EXPECT_FALSE(screen->btnPlusMinus->isEnabled());
    const QRectF line = platform::View::frame(screen->vwLine);
    // The underline x equals the validate button's x plus 50, the same rule as the model's
    // underlineFrame.
    EXPECT_DOUBLE_EQ(line.x(), platform::View::frame(screen->btnCardValidate).x() + 50);
    EXPECT_DOUBLE_EQ(line.height(), 1.5);
    screenshot(window.get(), "validate_tab");

    // The same tab again still empties its field.
    type("42");
    QTest::mouseClick(screen->btnCardValidate, Qt::LeftButton);
    EXPECT_TRUE(screen->cardTextField->text().isEmpty());
}

// A throwaway widget in the line's parent, with frame (20, 0, 150, 40), moves the underline to x
// 70 and width 150. The line keeps its own y and takes the fixed height 1.5.
TEST_F(HomeViewControllerTest, UnderlineTakesTheButtonsXPlus50AndItsWidth)
{
    auto* button = new QWidget(screen->vwLine->parentWidget());
    platform::View::setFrame(button, QRectF(20, 0, 150, 40));
    const double y = platform::View::frame(screen->vwLine).y();
    screen->moveTabUnderline(button);
    EXPECT_EQ(platform::View::frame(screen->vwLine), QRectF(70, y, 150, 1.5));
}

// One key row: the tab, the starting text, the keys to type, the field text expected and whether
// the mask label must show its dashes.
struct KeyCase {
    const char* name;
    bool validateTab;
    const char* start;
    const char* keys;
    const char* expected;
    bool maskSet;
};

class HomeKeyTest : public HomeViewControllerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HomeKeyTest, KeypadEditsTheActiveField)
{
    const auto& c = GetParam();
    if (c.validateTab)
        selectValidateTab();
    // The active field is read after the tab change, so validate rows edit the card field.
    UITextFieldX* field = screen->activeField();
    field->setText(c.start);
    // The mask label is emptied first, so maskSet reflects only the keys typed here.
    screen->txtCardPlaceholder->setText(QString());
    screen->showMessage("old", true);
    type(c.keys);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(screen->txtCardPlaceholder->text(), c.maskSet ? "---- ---- ---- ----" : "");
    EXPECT_FALSE(screen->lblMessage->isVisible()) << "every key clears the message line";
    EXPECT_TRUE(screen->lblMessage->text().isEmpty());
    EXPECT_TRUE(haptics().impacts().empty()) << "digit keys give no haptic";
}

// Limits count the text as it would be before regrouping. The bin field allows 15 characters:
// "1234 5678 9012" (14) plus "3" passes and regroups to 16, while that 16-character text refuses
// more, and 13 plus "00" reaches exactly 15. The card field allows 23: 22 plus "9" passes, but 22
// plus "00" is 24 and is refused. On the validate tab even refused keys set the mask. Under the
// zero rule, "0" or "00" on a field holding "0" adds nothing and sets no mask, so "00Z5" gives
// "05", yet "Z0" gives "000".
INSTANTIATE_TEST_SUITE_P(
    Rules, HomeKeyTest,
    ::testing::Values(
        KeyCase{"zero_on_empty", false, "", "0", "0", false}, KeyCase{"zero_rule", false, "", "00Z5", "05", false},
        KeyCase{"double_zero_then_zero", false, "", "Z0", "000", false},
        KeyCase{"groups_of_four", false, "", "123456789", "1234 5678 9", false},
        KeyCase{"bin_limit_accepts_15", false, "1234 5678 9012", "3", "1234 5678 9012 3", false},
        KeyCase{"bin_limit_refuses_more", false, "1234 5678 9012 3", "4", "1234 5678 9012 3", false},
        KeyCase{"bin_double_zero_to_15", false, "1234 5678 901", "Z", "1234 5678 9010 0", false},
        KeyCase{"dot_counts_like_a_digit", false, "1234", ".", "1234 .", false},
        KeyCase{"validate_limit_accepts_23", true, "1234 5678 9012 3456 78", "9", "1234 5678 9012 3456 789", true},
        KeyCase{"validate_limit_refuses_24", true, "1234 5678 9012 3456 78", "Z", "1234 5678 9012 3456 78", true},
        KeyCase{"validate_full_refuses_all", true, "1234 5678 9012 3456 789", "1", "1234 5678 9012 3456 789", true},
        KeyCase{"validate_zero_rule_sets_no_mask", true, "0", "0", "0", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace removes one character and regroups, so "1234 5" becomes "1234", with one light impact
// per tap. A card field at its 23-character limit can still be shortened, and an empty field stays
// empty.
TEST_F(HomeViewControllerTest, BackspaceDeletesWithALightHapticAndRegroups)
{
    type("12345");
    screen->showMessage("old", true);
    QTest::mouseClick(screen->btnBackspace, Qt::LeftButton);
    EXPECT_EQ(screen->txtFieldLeft->text(), "1234");
    EXPECT_FALSE(screen->lblMessage->isVisible());
    EXPECT_EQ(haptics().impacts(), std::vector<Style>{Style::Light});

    selectValidateTab();
    screen->cardTextField->setText("1234 5678 9012 3456 789");
    QTest::mouseClick(screen->btnBackspace, Qt::LeftButton);
    EXPECT_EQ(screen->cardTextField->text(), "1234 5678 9012 3456 78") << "a full card field can be shortened";
    screen->cardTextField->setText(QString());
    QTest::mouseClick(screen->btnBackspace, Qt::LeftButton);
    EXPECT_TRUE(screen->cardTextField->text().isEmpty());
}

TEST_F(HomeViewControllerTest, LongPressOnBackspaceEmptiesTheActiveField)
{
    // The press is timed on the main queue; here the test moves its clock.
    platform::ManualMainQueue& queue = services().manualQueue();
    // The manual queue is installed before the press, so the long-press timer runs on the clock
    // the test advances.
    services().services().setMainQueue(queue);
    type("123456");
    QTest::mousePress(screen->btnBackspace, Qt::LeftButton);
    // At 999 ms the text is still unchanged. The next millisecond empties the field while the key
    // is held; the release then gives no light tap, only the one medium impact.
    queue.advance(999ms);
    EXPECT_EQ(screen->txtFieldLeft->text(), "1234 56") << "not yet a long press";
    queue.advance(1ms);
    QTest::mouseRelease(screen->btnBackspace, Qt::LeftButton);
    EXPECT_TRUE(screen->txtFieldLeft->text().isEmpty());
    EXPECT_EQ(haptics().impacts(), std::vector<Style>{Style::Medium}) << "the long press is not also a backspace tap";

    // A short press is an ordinary backspace.
    type("12");
    haptics().clear();
    QTest::mousePress(screen->btnBackspace, Qt::LeftButton);
    queue.advance(999ms);
    // The release comes at 999 ms, so the later 10 ms advance crosses the 1000 ms mark with no
    // long press pending. The release counts as a tap and removes one character: "12" becomes "1".
    QTest::mouseRelease(screen->btnBackspace, Qt::LeftButton);
    queue.advance(10ms);
    EXPECT_EQ(screen->txtFieldLeft->text(), "1");
    EXPECT_EQ(haptics().impacts(), std::vector<Style>{Style::Light});
}

// One paste row: the starting text, the clipboard text and the field text expected afterwards.
struct PasteCase {
    const char* name;
    const char* start;
    const char* pasted;
    const char* expected;
};

class HomePasteTest : public HomeViewControllerTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(HomePasteTest, CardFieldChangeRuleAndRegrouping)
{
    const auto& c = GetParam();
    selectValidateTab();
    screen->cardTextField->setText(c.start);
    // The cursor is moved to the end so that the pasted text is appended.
    screen->cardTextField->setCursorPosition(static_cast<int>(screen->cardTextField->text().size()));
    QApplication::clipboard()->setText(c.pasted);
    QTest::keySequence(screen->cardTextField, QKeySequence::Paste);
    EXPECT_EQ(screen->cardTextField->text(), c.expected);
}

// The card field accepts a change only if the resulting text before regrouping has at most 19
// characters. Pasting 16 or 19 digits passes and is grouped in fours, while 20 digits are refused
// whole. "1234 5678 9012 3456" (19 characters) plus one more is refused, though it holds only 16
// digits.
INSTANTIATE_TEST_SUITE_P(Changes, HomePasteTest,
                         ::testing::Values(PasteCase{"sixteen_digits", "", "1234567890123456", "1234 5678 9012 3456"},
                                           PasteCase{"nineteen_characters", "", "1234567890123456789",
                                                     "1234 5678 9012 3456 789"},
                                           PasteCase{"twenty_refused", "", "12345678901234567890", ""},
                                           PasteCase{"one_more_on_sixteen_digits_refused", "1234 5678 9012 3456", "7",
                                                     "1234 5678 9012 3456"},
                                           PasteCase{"typed_change_regroups", "1234 56", "7", "1234 567"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bin field refuses a paste even of six digits, which typing would accept.
TEST_F(HomeViewControllerTest, BinFieldRefusesPasting)
{
    QApplication::clipboard()->setText("123456");
    QTest::keySequence(screen->txtFieldLeft, QKeySequence::Paste);
    EXPECT_TRUE(screen->txtFieldLeft->text().isEmpty());
}

// Hardware keys go through the keypad rules: digits are grouped, backspace regroups, letters add
// nothing, and Return acts as the search key, here showing the prompt because only four digits
// were typed.
TEST_F(HomeViewControllerTest, KeyboardTypesThroughTheKeypad)
{
    QTest::keyClicks(screen->txtFieldLeft, "12345");
    EXPECT_EQ(screen->txtFieldLeft->text(), "1234 5");
    QTest::keyClick(screen->txtFieldLeft, Qt::Key_Backspace);
    EXPECT_EQ(screen->txtFieldLeft->text(), "1234");
    QTest::keyClicks(screen->txtFieldLeft, "abc");
    EXPECT_EQ(screen->txtFieldLeft->text(), "1234") << "letters type nothing";
    QTest::keyClick(screen->txtFieldLeft, Qt::Key_Return);
    EXPECT_EQ(screen->lblMessage->text(), "Please enter first 6 to 8 digits of your credit card");
}

// One verdict row: the keys typed on the validate tab, the message expected and the name of its
// colour.
struct VerdictCase {
    const char* name;
    const char* keys;
    const char* message;
    const char* colour;
};

class HomeVerdictTest : public HomeViewControllerTest, public ::testing::WithParamInterface<VerdictCase> {};

// On this tab btnClear is the validate key, and each press gives one light impact.
TEST_P(HomeVerdictTest, ValidateKeyShowsTheVerdict)
{
    const auto& c = GetParam();
    selectValidateTab();
    type(c.keys);
    QTest::mouseClick(screen->btnClear, Qt::LeftButton);
    EXPECT_TRUE(screen->lblMessage->isVisible());
    EXPECT_EQ(screen->lblMessage->text(), c.message);
    EXPECT_EQ(messageColorName(), namedColor(c.colour)->name());
    EXPECT_EQ(haptics().impacts(), std::vector<Style>{Style::Light});
    screenshot(window.get(), QString::fromLatin1(c.name));

    // Pressing again shows the same verdict; the field keeps its text.
    const QString before = screen->cardTextField->text();
    QTest::mouseClick(screen->btnClear, Qt::LeftButton);
    EXPECT_EQ(screen->lblMessage->text(), c.message);
    EXPECT_EQ(screen->cardTextField->text(), before);
}

// The keys are typed without spaces, and the field groups them as they arrive. The Diners number
// has 14 digits, so the checker accepts lengths other than 16. "9999999999999995" passes with no
// brand, which gives the message without an issuer. A typed "." reaches the checker, which rejects
// the number.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, HomeVerdictTest,
    ::testing::Values(
        VerdictCase{"empty", "", "Please enter card details.", "redColor"},
        VerdictCase{"luhn_invalid", "4111111111111112", "Entered card details are invalid.", "redColor"},
        VerdictCase{"visa", "4111111111111111", "The entered card is valid. It's issued by Visa", "greenColor"},
        VerdictCase{"diners", "30569309025904", "The entered card is valid. It's issued by Diner's Club", "greenColor"},
        VerdictCase{"no_brand", "9999999999999995", "The entered card is valid.", "greenColor"},
        VerdictCase{"dot_reaches_the_checker", "411111111111.111", "Entered card details are invalid.", "redColor"}),
    [](const auto& info) { return std::string(info.param.name); });

// Five digits are below the six-character minimum, so the red prompt shows and the field keeps its
// text.
TEST_F(HomeViewControllerTest, SearchKeyNeedsSixDigits)
{
    type("12345");
    QTest::mouseClick(screen->btnClear, Qt::LeftButton);
    EXPECT_EQ(screen->lblMessage->text(), "Please enter first 6 to 8 digits of your credit card");
    EXPECT_EQ(messageColorName(), namedColor("redColor")->name());
    EXPECT_EQ(screen->txtFieldLeft->text(), "1234 5") << "the field keeps its text";
    screenshot(window.get(), "minimum_message");
}

// The plus-minus click logs first and the direct menu call with a digit button as sender logs
// last. Three menu presses give three light impacts, whether or not the sender is a menu key.
TEST_F(HomeViewControllerTest, MenuKeysLogAndGiveALightHaptic)
{
    platform::ConsoleCapture console;
    QTest::mouseClick(screen->btnPlusMinus, Qt::LeftButton);
    QTest::mouseClick(screen->btnSwap, Qt::LeftButton);
    screen->btnCalcMenuAction(screen->btnOneCalc);
    EXPECT_EQ(console.lines().front(), "History call");
    EXPECT_EQ(console.lines().back(), "Default Called");
    EXPECT_EQ(haptics().impacts(), (std::vector<Style>{Style::Light, Style::Light, Style::Light}));

    // An unknown sender types "0".
    screen->txtFieldLeft->setText("5");
    // A sender that is no digit button appends "0", as the model's pressDigitKey does.
    screen->btnCalcNumberAction(screen->btnSwap);
    EXPECT_EQ(screen->txtFieldLeft->text(), "50");
}

// Pushing and then popping another controller makes the home screen appear again, and each
// appearance hides the navigation bar.
TEST_F(HomeViewControllerTest, BackButtonLeavesTheScreen)
{
    auto* top = new platform::ViewController;
    nav->pushViewController(top, false);
    nav->popViewControllerAnimated(false);
    processEvents();
    ASSERT_EQ(nav->topViewController(), screen);
    EXPECT_TRUE(nav->navigationBar()->isHidden()) << "the bar is hidden again on each appearance";
}

// Dropped text and input-method commits reach the fields only through the
// entry rules, as pasted text does.
struct ForeignInputCase {
    const char* name;
    bool validateTab;
    const char* text;
    const char* expected;
};

// The tab is selected in SetUp, so activeField in every test already points at that row's field.
class HomeForeignInputTest : public HomeViewControllerTest, public ::testing::WithParamInterface<ForeignInputCase> {
protected:
    void SetUp() override
    {
        HomeViewControllerTest::SetUp();
        if (GetParam().validateTab)
            selectValidateTab();
    }
};

TEST_P(HomeForeignInputTest, DroppedTextFollowsTheRules)
{
    const auto& c = GetParam();
    UITextFieldX* field = screen->activeField();
    QMimeData data;
    data.setText(c.text);
    const QPointF point(field->width() / 2.0, field->height() / 2.0);
    // Sends a drag-enter and then a drop at the field's centre, the order in which a real drag
    // delivers them.
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    EXPECT_EQ(field->text().toStdString(), c.expected);
    // A move action would tell the drag source to delete its copy, so the field must answer with a
    // copy action or none.
    EXPECT_NE(drop.dropAction(), Qt::MoveAction) << "the source never loses its text";
}

// A composition of "9" and a commit of the row's text are both sent. The field keeps the "12"
// typed before, and input methods are switched off on it.
TEST_P(HomeForeignInputTest, InputMethodTypesNothing)
{
    UITextFieldX* field = screen->activeField();
    type("12");
    const QString before = field->text();
    QInputMethodEvent compose(QStringLiteral("9"), {});
    QApplication::sendEvent(field, &compose);
    QInputMethodEvent commit;
    commit.setCommitString(GetParam().text);
    QApplication::sendEvent(field, &commit);
    EXPECT_EQ(field->text().toStdString(), before.toStdString());
    EXPECT_FALSE(field->testAttribute(Qt::WA_InputMethodEnabled));
}

// The bin field takes no dropped text at all, neither letters nor digits, as with paste. The card
// field applies the paste rule: 25 digits are refused and 16 are grouped.
INSTANTIATE_TEST_SUITE_P(Fields, HomeForeignInputTest,
                         ::testing::Values(ForeignInputCase{"bin_letters", false, "abcdefghijklmnopqrstuvwxyz", ""},
                                           ForeignInputCase{"bin_digits", false, "123456", ""},
                                           ForeignInputCase{"card_25_digits", true, "1234567890123456789012345", ""},
                                           ForeignInputCase{"card_16_digits", true, "1234567890123456",
                                                            "1234 5678 9012 3456"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen made while the main bundle holds a key file of the test's own,
// beside the application's interface file and assets.
class HomeKeyFileTest : public HomeViewControllerTest {
protected:
    // Links the real Main and Assets folders into a resource folder under the test's data folder,
    // so the storyboard and images still load. It then points the main bundle there and keeps the
    // old path for TearDown.
    void SetUp() override
    {
        HomeViewControllerTest::SetUp();
        const std::filesystem::path real = platform::Bundle::main().resourcePath();
        resources = dataFolder() / "resources";
        std::filesystem::create_directories(resources);
        for (const char* folder : {"Main", "Assets"})
            std::filesystem::create_directory_symlink(real / folder, resources / folder);
        previous = platform::Bundle::setMainResourcePath(resources);
    }
    // The second screen is deleted before the bundle path is restored, and the base TearDown runs
    // last.
    void TearDown() override
    {
        delete fresh;
        platform::Bundle::setMainResourcePath(previous);
        HomeViewControllerTest::TearDown();
    }
    // Writes the key file as 16 key bytes, then 16 more bytes, then the JSON encrypted with that
    // key, in that order.
    void writeKeyFile(const std::string& json)
    {
        const NSDataAES::Bytes key(16, 0x2a), iv(16, 0x07);
        const auto cipher = NSDataAES::AES128EncryptedDataWithKey(NSDataAES::Bytes(json.begin(), json.end()), key);
        ASSERT_TRUE(cipher.has_value());
        std::ofstream out(resources / "RedevirUrez_iOS.dat", std::ios::binary);
        for (const auto* part : {&key, &iv, &*cipher})
            out.write(reinterpret_cast<const char*>(part->data()), static_cast<std::streamsize>(part->size()));
    }
    // A new card screen, loaded: it reads the key file as it loads.
    HomeViewController* loadScreen()
    {
        // This screen is separate from the fixture's, so it loads after the bundle path has
        // changed and reads the test's file. qobject_cast yields null if the storyboard returns
        // another type.
        fresh = qobject_cast<HomeViewController*>(board->instantiateViewControllerWithIdentifier("homeVC"));
        if (fresh)
            fresh->loadViewIfNeeded();
        return fresh;
    }

    std::filesystem::path resources, previous;
    HomeViewController* fresh = nullptr;
};

// The named member becomes the key and other members are ignored. Loading writes at least one
// line, yet no console line may contain the key text.
TEST_F(HomeKeyFileTest, LoadingReadsTheKeyAndNeverWritesIt)
{
    writeKeyFile(R"({"ooqcMksp":"s3cr3t-key","other":1})");
    platform::ConsoleCapture console;
    HomeViewController* loaded = loadScreen();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->flurryKey, "s3cr3t-key");
    ASSERT_FALSE(console.lines().empty()) << "the parsed object is written as a diagnostic";
    for (const auto& line : console.lines())
        EXPECT_EQ(line.find("s3cr3t-key"), std::string::npos) << line;
}

// One bad-file row: the JSON to write (null for no file at all) and the start expected of the last
// console line.
struct BadKeyFile {
    const char* name;
    const char* json;
    const char* consolePrefix;
};

class HomeBadKeyFileTest : public HomeKeyFileTest, public ::testing::WithParamInterface<BadKeyFile> {};

TEST_P(HomeBadKeyFileTest, LeavesTheKeyEmptyAndTheScreenWorking)
{
    const auto& c = GetParam();
    if (c.json)
        writeKeyFile(c.json);
    platform::ConsoleCapture console;
    HomeViewController* loaded = loadScreen();
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->flurryKey.empty());
    // An empty prefix means the row requires nothing on the console.
    if (*c.consolePrefix) {
        ASSERT_FALSE(console.lines().empty());
        // rfind with position 0 only matches at the start, so this is a starts-with test.
        EXPECT_EQ(console.lines().back().rfind(c.consolePrefix, 0), 0u) << console.lines().back();
    }
    // Typing still works after a failed load: "4" lands in the empty bin field.
    loaded->btnCalcNumberAction(loaded->btnFourCalc);
    EXPECT_EQ(loaded->txtFieldLeft->text(), "4");
}

// A missing file and text that fails to parse are reported with different prefixes, and a number
// too large for a double counts as a parse failure. Valid JSON of the wrong shape, such as an
// array, an object without the member or a member holding a number, leaves the key empty.
INSTANTIATE_TEST_SUITE_P(
    Files, HomeBadKeyFileTest,
    ::testing::Values(BadKeyFile{"missing", nullptr, "Unable to load data: "},
                      BadKeyFile{"not_json", "not json at all", "Failed to load: "},
                      BadKeyFile{"number_out_of_range", R"({"ooqcMksp":"k","n":1e400})", "Failed to load: "},
                      BadKeyFile{"not_an_object", "[1,2]", ""}, BadKeyFile{"no_member", R"({"other":"x"})", ""},
                      BadKeyFile{"member_not_text", R"({"ooqcMksp":12})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
