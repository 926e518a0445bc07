/*
 * Builds the keypad from its designer form and gathers its sixteen buttons into m_keys in
 * KeypadKey order, so key() can index them by key. Each button's click is sent on as
 * digitKeyPressed or menuKeyPressed with the button, and keyFor maps a sender back to its key.
 * Keyboard shortcuts click the same buttons, so a key press takes the same path as a mouse click.
 */
#include "ui/Keypad.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/StyleSheetColors.h"
#include "platform/qt/views/View.h"
#include "ui_Keypad.h"

#include <QShortcut>

#include <vector>

Keypad::Keypad(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::Keypad>())
{
    m_ui->setupUi(this);
    platform::StyleSheetColors::resolve(*this);
    // This order must match the KeypadKey enum and KeypadKeys::table, because key() indexes m_keys
    // by KeypadKeys::index.
    m_keys = {m_ui->btnDotCalc,   m_ui->btnZeroCalc,  m_ui->btnExtraZeroCalc, m_ui->btnOneCalc,
              m_ui->btnTwoCalc,   m_ui->btnThreeCalc, m_ui->btnFourCalc,      m_ui->btnFiveCalc,
              m_ui->btnSixCalc,   m_ui->btnSevenCalc, m_ui->btnEightCalc,     m_ui->btnNineCalc,
              m_ui->btnBackspace, m_ui->btnPlusMinus, m_ui->btnSwap,          m_ui->btnClear};
    for (const KeypadKeys::Entry& entry : KeypadKeys::table) {
        UIButtonX* button = key(entry.key);
        // The first twelve keys in the table are digit keys; the last four are menu keys.
        if (KeypadKeys::isDigitKey(entry.key))
            connect(button, &QPushButton::clicked, this, [this, button] { emit digitKeyPressed(button); });
        else
            connect(button, &QPushButton::clicked, this, [this, button] { emit menuKeyPressed(button); });
    }
}

Keypad::~Keypad() = default;

std::optional<KeypadKey> Keypad::keyFor(const QObject* sender) const
{
    for (const KeypadKeys::Entry& entry : KeypadKeys::table) {
        // A null sender never matches, so it gives nothing.
        if (sender && sender == key(entry.key))
            return entry.key;
    }
    return std::nullopt;
}

void Keypad::setMenuKey(KeypadKey which, const QString& imageName, const QString& accessibleName)
{
    UIButtonX* button = key(which);
    button->setIcon(platform::AssetCatalog::shared().imageNamed(imageName));
    // The accessible name is also used as the tool tip.
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
}

void Keypad::installKeyboardShortcuts(QWidget& scope, std::optional<KeypadKey> enterKey)
{
    // Only the twelve digit keys less "00" have a key of their own on a keyboard.
    std::vector<std::pair<QKeySequence, KeypadKey>> bindings{
        {QKeySequence(Qt::Key_Period), KeypadKey::dot}, {QKeySequence(Qt::Key_0), KeypadKey::zero},
        {QKeySequence(Qt::Key_1), KeypadKey::one},      {QKeySequence(Qt::Key_2), KeypadKey::two},
        {QKeySequence(Qt::Key_3), KeypadKey::three},    {QKeySequence(Qt::Key_4), KeypadKey::four},
        {QKeySequence(Qt::Key_5), KeypadKey::five},     {QKeySequence(Qt::Key_6), KeypadKey::six},
        {QKeySequence(Qt::Key_7), KeypadKey::seven},    {QKeySequence(Qt::Key_8), KeypadKey::eight},
        {QKeySequence(Qt::Key_9), KeypadKey::nine},     {QKeySequence(Qt::Key_Backspace), KeypadKey::backspace},
    };
    if (enterKey) {
        // Return, Enter and the number pad's Enter (which carries the keypad modifier) all press
        // the enter key.
        bindings.emplace_back(QKeySequence(Qt::Key_Return), *enterKey);
        bindings.emplace_back(QKeySequence(Qt::Key_Enter), *enterKey);
        bindings.emplace_back(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter), *enterKey);
    }
    for (const auto& [sequence, which] : bindings) {
        // Parented to `scope`, so each shortcut lives as long as the screen.
        auto* shortcut = new QShortcut(sequence, &scope);
        // Fires only while the focus is on `scope` or on one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        UIButtonX* button = key(which);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // click() emits clicked, so the press comes out as the same signal as a mouse click.
            if (button->isEnabled())
                button->click();
        });
    }
}

void Keypad::roundKeys()
{
    // Half the laid-out height of key one, e.g. 30 for a 60-point key, is used for all sixteen
    // keys.
    const double radius = platform::View::frame(key(KeypadKey::one)).height() / 2;
    for (UIButtonX* button : m_keys)
        button->layer().setCornerRadius(radius);
}
