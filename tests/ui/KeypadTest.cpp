/*
 * Drives the Keypad widget on a screen with a focused entry field. Every entry of
 * KeypadKeys::table is clicked and must emit exactly one of digitKeyPressed or menuKeyPressed,
 * carrying its button, without taking focus. Further cases cover senders that are not keys of this
 * keypad, binding the keys to a screen's outlet pointers, keyboard shortcuts limited to one
 * screen, menu key names and icons given by a screen, corner rounding with shadows, and colours
 * from the asset catalogue. The fixture owns the screen through a unique_ptr; the field and the
 * keypad are its children.
 */
#include "ui/Keypad.h"
#include "ui/UITextFieldX.h"

#include "platform/qt/AssetCatalog.h"
#include "tests/support/UiTest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace {

// A stand-in screen: an entry field above the keypad, as the keypad screens lay them out.
class KeypadTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        screen = std::make_unique<QWidget>();
        screen->resize(390, 600);
        auto* layout = new QVBoxLayout(screen.get());
        field = new QLineEdit(screen.get());
        keypad = new Keypad(screen.get());
        layout->addWidget(field);
        layout->addWidget(keypad);
        screen->show();
        // The field gets the focus and the window is activated before events are processed, so the
        // press cases can check that a click leaves the focus on the field.
        field->setFocus();
        screen->activateWindow();
        processEvents();
    }

    void TearDown() override
    {
        // Deleting the screen deletes the field and the keypad with it, before the base TearDown
        // runs.
        screen.reset();
        UiTest::TearDown();
    }

    std::unique_ptr<QWidget> screen;
    QLineEdit* field = nullptr;
    Keypad* keypad = nullptr;
};

// Parameterised over the table's entries, so each key runs as its own test named after its outlet.
class KeypadPressTest : public KeypadTest, public ::testing::WithParamInterface<KeypadKeys::Entry> {};

TEST_P(KeypadPressTest, EachPressIsOneSignalOfItsKindWithTheKey)
{
    const KeypadKeys::Entry& entry = GetParam();
    UIButtonX* key = keypad->key(entry.key);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->objectName().toStdString(), entry.outlet);
    QSignalSpy digits(keypad, &Keypad::digitKeyPressed);
    QSignalSpy menus(keypad, &Keypad::menuKeyPressed);
    QTest::mouseClick(key, Qt::LeftButton);
    // The digit flag in the table picks the spy that has to fire; the other must stay at zero, so
    // a key that emits both signals fails.
    QSignalSpy& expected = KeypadKeys::isDigitKey(entry.key) ? digits : menus;
    const QSignalSpy& other = KeypadKeys::isDigitKey(entry.key) ? menus : digits;
    ASSERT_EQ(expected.count(), 1);
    EXPECT_EQ(other.count(), 0);
    // The signal's first argument is the pressed button, and keyFor maps that button back to its
    // table key.
    EXPECT_EQ(expected.at(0).at(0).value<UIButtonX*>(), key);
    EXPECT_EQ(keypad->keyFor(key), entry.key);
    EXPECT_TRUE(field->hasFocus()) << "a key takes no focus";
    EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(key->accessibleName().isEmpty()) << "every key has a name a screen reader can say";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeypadPressTest, ::testing::ValuesIn(KeypadKeys::table),
                         [](const auto& info) { return std::string(info.param.outlet); });

TEST_F(KeypadTest, SendersThatAreNoKeyAreNotKnown)
{
    // keyFor answers only for this keypad's own buttons: another widget, the keypad itself, null
    // and a button of a second Keypad all give nullopt.
    EXPECT_EQ(keypad->keyFor(field), std::nullopt);
    EXPECT_EQ(keypad->keyFor(keypad), std::nullopt);
    EXPECT_EQ(keypad->keyFor(nullptr), std::nullopt);
    Keypad other;
    EXPECT_EQ(keypad->keyFor(other.key(KeypadKey::one)), std::nullopt) << "another keypad's key";
}

struct OutletsOfAScreen {
    // The member names are the table's outlet names; bindOutlets is expected to point each one at
    // the matching key.
    QPointer<UIButtonX> btnDotCalc, btnZeroCalc, btnExtraZeroCalc, btnOneCalc, btnTwoCalc, btnThreeCalc, btnFourCalc,
        btnFiveCalc, btnSixCalc, btnSevenCalc, btnEightCalc, btnNineCalc, btnBackspace, btnPlusMinus, btnSwap, btnClear;
};

TEST_F(KeypadTest, OutletsPointIntoTheKeypad)
{
    OutletsOfAScreen outlets;
    keypad->bindOutlets(outlets);
    const UIButtonX* bound[] = {
        outlets.btnDotCalc,   outlets.btnZeroCalc,  outlets.btnExtraZeroCalc, outlets.btnOneCalc,
        outlets.btnTwoCalc,   outlets.btnThreeCalc, outlets.btnFourCalc,      outlets.btnFiveCalc,
        outlets.btnSixCalc,   outlets.btnSevenCalc, outlets.btnEightCalc,     outlets.btnNineCalc,
        outlets.btnBackspace, outlets.btnPlusMinus, outlets.btnSwap,          outlets.btnClear};
    // bound lists the outlets in table order, so entry i must be the keypad's i-th key.
    for (std::size_t i = 0; i < KeypadKeys::table.size(); ++i)
        EXPECT_EQ(bound[i], keypad->keys()[i]) << KeypadKeys::table[i].outlet;
}

TEST_F(KeypadTest, KeyboardPressesKeysOnlyInsideItsScope)
{
    // Two screens in one window, as on a navigation stack: the keypad's
    // screen, and another one whose field has the focus later.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* keypadScreen = new QWidget(&window);
    auto* keypadScreenLayout = new QVBoxLayout(keypadScreen);
    // The keypad screens' fields: focused, yet typing nothing themselves.
    auto* entry = new UITextFieldX(keypadScreen);
    entry->setInputView(new QWidget);
    auto* pad = new Keypad(keypadScreen);
    keypadScreenLayout->addWidget(entry);
    keypadScreenLayout->addWidget(pad);
    auto* otherScreen = new QWidget(&window);
    auto* otherField = new QLineEdit(otherScreen);
    layout->addWidget(keypadScreen);
    layout->addWidget(otherScreen);
    // The fixture's screen is hidden so that this window is the one that becomes active.
    screen->hide();
    window.show();
    window.activateWindow();
    // Waits until the window reports itself active; the test stops here if it never does.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Shortcuts are limited to keypadScreen, and clear is the key that Return presses.
    pad->installKeyboardShortcuts(*keypadScreen, KeypadKey::clear);
    QSignalSpy digits(pad, &Keypad::digitKeyPressed);
    QSignalSpy menus(pad, &Keypad::menuKeyPressed);

    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_5);
    QTest::keyClick(entry, Qt::Key_Period);
    QTest::keyClick(entry, Qt::Key_Backspace);
    QTest::keyClick(entry, Qt::Key_Return);
    // Four key presses give two digit signals (5, then dot) and two menu signals (backspace, then
    // clear from Return), in the order pressed.
    ASSERT_EQ(digits.count(), 2);
    EXPECT_EQ(digits.at(0).at(0).value<UIButtonX*>(), pad->key(KeypadKey::five));
    EXPECT_EQ(digits.at(1).at(0).value<UIButtonX*>(), pad->key(KeypadKey::dot));
    ASSERT_EQ(menus.count(), 2);
    EXPECT_EQ(menus.at(0).at(0).value<UIButtonX*>(), pad->key(KeypadKey::backspace));
    EXPECT_EQ(menus.at(1).at(0).value<UIButtonX*>(), pad->key(KeypadKey::clear));

    // A disabled key is not pressed by its shortcut.
    pad->key(KeypadKey::clear)->setEnabled(false);
    // With clear disabled, the menu count stays at 2.
    QTest::keyClick(entry, Qt::Key_Enter);
    EXPECT_EQ(menus.count(), 2);

    // Focus in the other screen: the keys stay as they are.
    otherField->setFocus();
    QTest::keyClick(otherField, Qt::Key_7);
    EXPECT_EQ(digits.count(), 2);
    // The digit count stays at 2 and the field receives the 7 itself, so outside its screen the
    // shortcut neither fires nor takes the key.
    EXPECT_EQ(otherField->text(), "7");
}

TEST_F(KeypadTest, WithoutAnEnterKeyReturnPressesNothing)
{
    // No enter key is passed, so Return has no key to press, while Backspace still presses the
    // backspace key.
    keypad->installKeyboardShortcuts(*screen);
    QSignalSpy menus(keypad, &Keypad::menuKeyPressed);
    // The entry is created after the shortcuts are installed, and they still reach it.
    auto* entry = new UITextFieldX(screen.get());
    entry->setInputView(new QWidget);
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_Backspace);
    EXPECT_EQ(menus.count(), 1);
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(menus.count(), 1);
}

TEST_F(KeypadTest, ScreensNameTheirMenuKeys)
{
    // What the keypad names them before a screen does.
    EXPECT_EQ(keypad->key(KeypadKey::backspace)->accessibleName(), "Delete");
    EXPECT_EQ(keypad->key(KeypadKey::swap)->accessibleName(), "Settings");
    // One call gives the key an icon by asset name, an accessible name and a tool tip.
    keypad->setMenuKey(KeypadKey::plusMinus, "historyIcon", "History");
    UIButtonX* key = keypad->key(KeypadKey::plusMinus);
    EXPECT_EQ(key->accessibleName(), "History");
    EXPECT_EQ(key->toolTip(), "History");
    EXPECT_FALSE(key->icon().isNull());
}

TEST_F(KeypadTest, KeysRoundToHalfTheHeightOfTheOneKey)
{
    // The radius is half the height of the one key and is used for every key; a one key 60 pixels
    // high gives each key's layer a radius of 30.
    keypad->roundKeys();
    const double radius = keypad->key(KeypadKey::one)->height() / 2.0;
    EXPECT_GT(radius, 0);
    for (UIButtonX* key : keypad->keys()) {
        // The layer's corners, not the key's setting: nothing is masked.
        EXPECT_DOUBLE_EQ(key->layer().cornerRadius(), radius) << key->objectName().toStdString();
        EXPECT_FALSE(key->layer().masksToBounds());
    }
    // What a user sees: the window's colour in a key's corners, the key in its
    // middle. The keys were rounded after their shadows were made, as the
    // screens round them once shown: the shadows keep to the rounded outline,
    // so no square shadow shows in the corners either.
    processEvents();
    const QColor window = screen->palette().color(QPalette::Window);
    const QImage image = screen->grab().toImage();
    screenshot(screen.get(), "rounded");
    // Sum of the absolute red, green and blue differences: 0 for equal colours, at most 765.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (UIButtonX* key : keypad->keys()) {
        const QPoint origin = key->mapTo(screen.get(), QPoint(0, 0));
        const int w = key->width();
        const int h = key->height();
        // Points one pixel in from each corner: inside the key's rectangle but outside its rounded
        // outline.
        for (const QPoint corner : {QPoint(1, 1), QPoint(w - 2, 1), QPoint(1, h - 2), QPoint(w - 2, h - 2)}) {
            const QColor seen = image.pixelColor(origin + corner);
            EXPECT_LE(distance(seen, window), 6) << key->objectName().toStdString() << " at " << corner.x() << ","
                                                 << corner.y() << " " << seen.name().toStdString();
        }
        // The key's centre must differ from the window colour by more than 24, so a key painted in
        // the window's colour fails.
        EXPECT_GT(distance(image.pixelColor(origin + QPoint(w / 2, h / 2)), window), 24)
            << key->objectName().toStdString();
    }
}

TEST_F(KeypadTest, KeysTakeTheirColoursFromTheCatalogue)
{
    // colors() is a map keyed by name; at() throws for a missing name, and that fails the test.
    const auto& colors = platform::AssetCatalog::shared().colors();
    const QString text = colors.at("textColorHome").name();
    const QString surface = colors.at("surfaceColor").name();
    const QString badge = colors.at("badgeColor").name();
    UIButtonX* seven = keypad->key(KeypadKey::seven);
    // The text colour is checked in the style sheet by its #rrggbb name; the two gradient colours
    // are read as properties.
    EXPECT_TRUE(seven->styleSheet().contains(text)) << seven->styleSheet().toStdString();
    EXPECT_EQ(seven->firstColor().name(), surface);
    EXPECT_EQ(seven->secondColor().name(), colors.at("bgColor").name());
    EXPECT_EQ(keypad->key(KeypadKey::swap)->firstColor().name(), badge);
    EXPECT_EQ(keypad->key(KeypadKey::clear)->secondColor().name(), text);
    // The key is painted in the catalogue's colours: its gradient runs from
    // the first colour at the top to the second at the bottom.
    const QImage image = seven->grab().toImage();
    // Pixels are sampled on the centre column, 2 from the top edge and 3 from the bottom edge, and
    // compared by lightness within 2.
    const QColor top = image.pixelColor(image.width() / 2, 2);
    const QColor bottom = image.pixelColor(image.width() / 2, image.height() - 3);
    EXPECT_LE(std::abs(top.lightness() - colors.at("surfaceColor").lightness()), 2) << top.name().toStdString();
    EXPECT_LE(std::abs(bottom.lightness() - colors.at("bgColor").lightness()), 2) << bottom.name().toStdString();
    screenshot(screen.get(), "keypad");
}

} // namespace
