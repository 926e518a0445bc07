#pragma once

#include "ui/KeypadKeys.h"
#include "ui/UIButtonX.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

namespace Ui {
class Keypad;
}

// The sixteen-key keypad of the card screen and both converters. It holds
// the keys, their names, look and keyboard shortcuts, and decides nothing:
// each press comes out as one signal, digit key or menu key, with the pressed
// key, so that a screen can tell keys apart by comparing it with its key
// outlets. Keys never take the focus.
//
// A screen places it in its form as the custom widget "Keypad", then points
// its sixteen key outlets into it (bindOutlets), connects the two signals to
// its number and menu actions, and installs the shortcuts on itself. The four
// menu keys differ per screen: their images and names are set by the screen
// (setMenuKey) or by the interface file's settings on the key outlets.
class Keypad : public QWidget {
    Q_OBJECT
public:
    explicit Keypad(QWidget* parent = nullptr);
    ~Keypad() override;

    UIButtonX* key(KeypadKey which) const { return m_keys[KeypadKeys::index(which)]; }
    // The sixteen keys in outlet order.
    const std::array<UIButtonX*, 16>& keys() const { return m_keys; }
    // Which key `sender` is, comparing it with the keys in outlet order.
    std::optional<KeypadKey> keyFor(const QObject* sender) const;

    // Points a screen's key outlets (members named after the outlets) at the keys.
    template <typename Screen> void bindOutlets(Screen& screen) const;

    // A menu key's image (by its name in the asset catalogue) and the name a
    // screen reader says, which is also its tool tip.
    void setMenuKey(KeypadKey which, const QString& imageName, const QString& accessibleName);

    // Keyboard presses of the keys while the focus is anywhere in `scope`,
    // the screen that places the keypad: the digits, "." and Backspace, and
    // Return and Enter for `enterKey` when one is given. A disabled key is not
    // pressed.
    void installKeyboardShortcuts(QWidget& scope, std::optional<KeypadKey> enterKey = std::nullopt);

    // Rounds every key into a pill: the corner radius of each key's layer
    // (not its `cornerRadius` setting, so nothing is masked) becomes half the
    // height of btnOneCalc as laid out now.
    void roundKeys();

signals:
    // One of the twelve digit keys was pressed.
    void digitKeyPressed(UIButtonX* key);
    // One of the four menu keys was pressed.
    void menuKeyPressed(UIButtonX* key);

private:
    std::unique_ptr<Ui::Keypad> m_ui;
    std::array<UIButtonX*, 16> m_keys{};
};

template <typename Screen> void Keypad::bindOutlets(Screen& screen) const
{
    screen.btnDotCalc = key(KeypadKey::dot);
    screen.btnZeroCalc = key(KeypadKey::zero);
    screen.btnExtraZeroCalc = key(KeypadKey::extraZero);
    screen.btnOneCalc = key(KeypadKey::one);
    screen.btnTwoCalc = key(KeypadKey::two);
    screen.btnThreeCalc = key(KeypadKey::three);
    screen.btnFourCalc = key(KeypadKey::four);
    screen.btnFiveCalc = key(KeypadKey::five);
    screen.btnSixCalc = key(KeypadKey::six);
    screen.btnSevenCalc = key(KeypadKey::seven);
    screen.btnEightCalc = key(KeypadKey::eight);
    screen.btnNineCalc = key(KeypadKey::nine);
    screen.btnBackspace = key(KeypadKey::backspace);
    screen.btnPlusMinus = key(KeypadKey::plusMinus);
    screen.btnSwap = key(KeypadKey::swap);
    screen.btnClear = key(KeypadKey::clear);
}
