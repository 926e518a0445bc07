/*
 * Runs an alert or action sheet over one window. present parents the controller to the host's
 * window, builds one or two AlertCard children from the actions, lays them out and opens through
 * ModalOverlay. Each card reports a tap as the action's index to trigger. trigger starts closing,
 * fades or slides out, and then finish closes the overlay, emits dismissed and only then runs the
 * handler. Escape, Enter and a tap on a sheet's backdrop reach the same trigger path.
 * presenceChanged drives the look: an alert card's opacity, or the slide of the sheet cards
 * through layOutCards.
 */
#include "platform/qt/overlays/AlertController.h"

#include "platform/qt/overlays/AlertButton.h"
#include "platform/qt/overlays/AlertCard.h"
#include "platform/qt/overlays/OverlayStack.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

// Lengths in milliseconds, passed to animatePresence for showing and hiding.
constexpr int kShowMs = 250;
constexpr int kHideMs = 200;
// Backdrop darkness at full presence; paintEvent scales it, so a fully shown overlay fills with
// alpha qRound(255 * 0.4) = 102.
constexpr qreal kBackdropAlpha = 0.4;
constexpr int kAlertWidth = 270;
constexpr int kSheetSideMargin = 8;
constexpr int kSheetMaxWidth = 500;
constexpr int kSheetBottomMargin = 34; // clear of the home indicator
constexpr int kSheetTopMargin = 44;
constexpr int kSheetGap = 8;

// Screen readers hear an alert as an alert, an action sheet as a dialog.
QAccessibleInterface* accessibleAlert(const QString& className, QObject* object)
{
    // Qt asks the factory about every class; anything whose class name is not exactly
    // AlertController's gets nullptr, so other factories handle it.
    if (className != QLatin1String(AlertController::staticMetaObject.className()))
        return nullptr;
    auto* alert = qobject_cast<AlertController*>(object);
    if (!alert)
        return nullptr;
    const auto role =
        alert->preferredStyle() == AlertController::Style::Alert ? QAccessible::AlertMessage : QAccessible::Dialog;
    return new QAccessibleWidget(alert, role);
}

void installAccessibility()
{
    // A function-local static is initialised once, so the factory is installed once however many
    // alerts are made.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleAlert);
        return true;
    }();
    (void)installed;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : ModalOverlay(Level::Alert), m_title(title), m_message(message), m_style(style), m_tint(0, 122, 255)
{
    installAccessibility();
    setObjectName(QStringLiteral("alert"));
    // With an empty title, screen readers name the alert by its message.
    setAccessibleName(title.isEmpty() ? message : title);
    setAccessibleDescription(message);
}

void AlertController::addAction(AlertAction action)
{
    // The overlay's buttons are built once, when it is presented.
    if (phase() != Phase::Idle)
        return;
    m_actions.push_back(std::move(action));
}

void AlertController::setTintColor(const QColor& color)
{
    // Before present the cards do not exist yet; buildCards pushes the stored tint to them when it
    // creates them.
    m_tint = color;
    if (m_card)
        m_card->setTint(color);
    if (m_cancelCard)
        m_cancelCard->setTint(color);
}

bool AlertController::present(QWidget* host, bool animated)
{
    if (phase() != Phase::Idle)
        return false;
    // Nothing will own a controller that has no host, so it schedules its own deletion.
    if (!host) {
        deleteLater();
        return false;
    }
    QWidget* window = host->window();
    m_animated = animated;
    // The cards are laid out at the window's size before anything is shown.
    setParent(window);
    setGeometry(window->rect());
    // Cards are built before the first setPresence, so the presenceChanged that call triggers
    // finds them to lay out or fade.
    buildCards();
    // An animated presentation starts at presence 0, with the alert card transparent or the sheet
    // below the edge; otherwise it is fully shown at once.
    setPresence(animated ? 0.0 : 1.0);
    openOver(window);
    // Announces the overlay to assistive technology once it is open.
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    if (animated)
        animatePresence(1.0, kShowMs, QEasingCurve::OutCubic, {});
    return true;
}

bool AlertController::tapAction(const QString& title)
{
    if (!isPresented())
        return false;
    // Buttons are searched group card first, then cancel card, so the first shown button with that
    // title is the one clicked.
    for (AlertButton* button : shownButtons()) {
        if (button->text() == title) {
            button->click();
            return true;
        }
    }
    return false;
}

AlertController* AlertController::current(const QWidget* widget)
{
    const OverlayStack* stack = OverlayStack::find(widget);
    if (!stack)
        return nullptr;
    const auto overlays = stack->overlays();
    // Walks the stack's list from its end back; an alert that has begun closing no longer counts
    // as presented and is passed over.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        auto* alert = qobject_cast<AlertController*>(*it);
        if (alert && alert->isPresented())
            return alert;
    }
    return nullptr;
}

void AlertController::buildCards()
{
    std::vector<AlertCard::Entry> group;
    std::vector<AlertCard::Entry> cancel;
    // Each entry keeps its index into m_actions, so a tap maps back to its action. For a sheet
    // [Delete, Close (cancel), Back (cancel)] the group gets 0 and 2 and the cancel card gets 1.
    // An alert puts every action, cancel included, in its one card.
    for (int i = 0; i < static_cast<int>(m_actions.size()); ++i) {
        const AlertAction& action = m_actions[static_cast<std::size_t>(i)];
        AlertCard::Entry entry{i, action.title, action.style};
        // The sheet sets its first cancel action apart, below the others.
        if (m_style == Style::ActionSheet && action.style == AlertAction::Style::Cancel && cancel.empty())
            cancel.push_back(entry);
        else
            group.push_back(entry);
    }
    const bool sheet = m_style == Style::ActionSheet;
    // A sheet with only a cancel action and no title or message gets no group card; an alert
    // always gets its card, even with no actions.
    if (!sheet || !group.empty() || !m_title.isEmpty() || !m_message.isEmpty()) {
        m_card = new AlertCard(sheet ? AlertCard::Kind::SheetGroup : AlertCard::Kind::Alert, m_title, m_message, group,
                               this);
        connect(m_card, &AlertCard::actionTapped, this, &AlertController::trigger);
    }
    if (!cancel.empty()) {
        m_cancelCard = new AlertCard(AlertCard::Kind::SheetCancel, {}, {}, cancel, this);
        connect(m_cancelCard, &AlertCard::actionTapped, this, &AlertController::trigger);
    }
    setTintColor(m_tint);
    layOutCards();
}

void AlertController::layOutCards()
{
    const int w = width();
    const int h = height();
    if (m_style == Style::Alert) {
        if (!m_card)
            return;
        // Alert width is at most 270 and 40 narrower than the window, but never below 120: a
        // 300-wide window gives min(270, 260) = 260. The card is then centred.
        const int cardWidth = std::min(kAlertWidth, std::max(w - 40, 120));
        const int cardHeight = m_card->layOut(cardWidth, std::max(h - 80, 120));
        m_card->move((w - cardWidth) / 2, (h - cardHeight) / 2);
        return;
    }
    // Sheet width: a 390-wide window gives min(500, 374) = 374, with x = 8.
    const int cardWidth = std::min(kSheetMaxWidth, std::max(w - 2 * kSheetSideMargin, 120));
    const int x = (w - cardWidth) / 2;
    int bottom = h - kSheetBottomMargin;
    int total = 0;
    if (m_cancelCard) {
        const int cancelHeight = m_cancelCard->layOut(cardWidth, h);
        total += cancelHeight;
    }
    int groupHeight = 0;
    if (m_card) {
        // The group card gets what is left between the margins after the cancel card and its gap:
        // with h = 800 and a cancel card 57 high, 800 - 44 - 34 - 65 = 657.
        const int room = h - kSheetTopMargin - kSheetBottomMargin - (m_cancelCard ? total + kSheetGap : 0);
        groupHeight = m_card->layOut(cardWidth, std::max(room, 120));
        total += groupHeight + (m_cancelCard ? kSheetGap : 0);
    }
    // The sheet rises from below the window's bottom edge.
    const int offset = qRound((1.0 - presence()) * (total + kSheetBottomMargin));
    // At presence 0 the offset is total plus the bottom margin, which puts the top card's upper
    // edge exactly on the window's bottom edge; at presence 1 the offset is 0.
    if (m_cancelCard) {
        m_cancelCard->move(x, bottom - m_cancelCard->height() + offset);
        // The group card stands above the cancel card, kSheetGap apart.
        bottom -= m_cancelCard->height() + kSheetGap;
    }
    if (m_card)
        m_card->move(x, bottom - groupHeight + offset);
}

void AlertController::presenceChanged()
{
    const qreal progress = presence();
    // An alert fades through an opacity effect; a sheet slides instead by laying its cards out
    // again.
    if (m_style == Style::Alert && m_card) {
        if (progress >= 1.0) {
            // At full presence the effect is removed, so the shown card paints without it.
            m_card->setGraphicsEffect(nullptr);
        } else {
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_card->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(m_card);
                m_card->setGraphicsEffect(effect);
            }
            effect->setOpacity(progress);
        }
    } else {
        layOutCards();
    }
    // The backdrop's alpha follows presence in both styles.
    update();
}

void AlertController::trigger(int index)
{
    // Once closing has begun, further taps or keys do nothing. The -1 from cancelIndex or
    // preferredIndex also stops here, so Escape without a cancel action leaves the alert up.
    if (!isPresented() || index < 0 || index >= static_cast<int>(m_actions.size()))
        return;
    // Input stays blocked while the overlay fades, and isPresented is now false, so only one
    // action is ever chosen.
    beginClosing(false);
    if (m_animated)
        animatePresence(0.0, kHideMs, QEasingCurve::InCubic, [this, index] { finish(index); });
    else
        finish(index);
}

void AlertController::finish(int index)
{
    // The handler is copied before finishClosing hides the overlay and schedules its deletion; it
    // runs last, after dismissed.
    const std::function<void()> handler = m_actions[static_cast<std::size_t>(index)].handler;
    finishClosing();
    emit dismissed();
    if (handler)
        handler();
}

int AlertController::cancelIndex() const
{
    // The first cancel-styled action; failing that, a lone action counts as the cancel. [OK] gives
    // 0, [Yes, No] gives -1.
    const auto it = std::find_if(m_actions.begin(), m_actions.end(),
                                 [](const AlertAction& a) { return a.style == AlertAction::Style::Cancel; });
    if (it != m_actions.end())
        return static_cast<int>(it - m_actions.begin());
    return m_actions.size() == 1 ? 0 : -1;
}

int AlertController::preferredIndex() const
{
    // [Delete (destructive), Cancel] gives -1; [Cancel, OK, Later] gives 1.
    if (m_actions.size() == 1)
        return 0;
    // Enter never chooses a destructive or cancel action when there are several.
    const auto it = std::find_if(m_actions.begin(), m_actions.end(),
                                 [](const AlertAction& a) { return a.style == AlertAction::Style::Default; });
    return it != m_actions.end() ? static_cast<int>(it - m_actions.begin()) : -1;
}

std::vector<AlertButton*> AlertController::shownButtons() const
{
    std::vector<AlertButton*> buttons;
    // Group buttons first, then the cancel button: the order they appear on screen.
    if (m_card)
        buttons = m_card->buttons();
    if (m_cancelCard)
        buttons.insert(buttons.end(), m_cancelCard->buttons().begin(), m_cancelCard->buttons().end());
    return buttons;
}

bool AlertController::onCard(const QPoint& pos) const
{
    // The cards are children of this overlay, so their geometry shares the event's coordinates.
    return (m_card && m_card->geometry().contains(pos)) || (m_cancelCard && m_cancelCard->geometry().contains(pos));
}

void AlertController::keyPressEvent(QKeyEvent* event)
{
    // The key is accepted even when not presented, so it never reaches the widgets beneath.
    event->accept();
    if (!isPresented())
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        trigger(cancelIndex());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const auto buttons = shownButtons();
        QWidget* focus = window()->focusWidget();
        // A button focused with Tab wins over the preferred action.
        const auto focused = std::find(buttons.begin(), buttons.end(), focus);
        if (focused != buttons.end())
            (*focused)->click();
        else
            trigger(preferredIndex());
        break;
    }
    default:
        break;
    }
}

void AlertController::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Remembers whether the press began off the cards; the release must end off them too, so a
    // drag from a card onto the backdrop cancels nothing.
    m_backdropPressed = !onCard(event->position().toPoint());
}

void AlertController::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A tap on the dimmed area closes an action sheet through its cancel action;
    // an alert waits for one of its buttons.
    const bool backdropTap = m_backdropPressed && !onCard(event->position().toPoint());
    m_backdropPressed = false;
    if (backdropTap && m_style == Style::ActionSheet) {
        // Uses the first cancel-styled action only, without cancelIndex's lone-action rule, so a
        // sheet with no cancel action stays open on a backdrop tap.
        const auto it = std::find_if(m_actions.begin(), m_actions.end(),
                                     [](const AlertAction& a) { return a.style == AlertAction::Style::Cancel; });
        if (it != m_actions.end())
            trigger(static_cast<int>(it - m_actions.begin()));
    }
}

void AlertController::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * kBackdropAlpha * presence())));
}

void AlertController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A host resize arrives here through ModalOverlay's event filter, which sets the geometry.
    layOutCards();
}

bool AlertController::focusNextPrevChild(bool next)
{
    // Once the keyboard is in use, the focused button shows it.
    if (m_card)
        m_card->setShowsFocus(true);
    if (m_cancelCard)
        m_cancelCard->setShowsFocus(true);
    // The base class then moves the focus round the overlay's own controls.
    return ModalOverlay::focusNextPrevChild(next);
}

} // namespace platform
