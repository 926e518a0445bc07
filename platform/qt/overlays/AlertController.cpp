#include "platform/qt/overlays/AlertController.h"

#include "platform/qt/overlays/AlertButton.h"
#include "platform/qt/overlays/AlertCard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

namespace platform {

namespace {

constexpr int kShowMs = 250;
constexpr int kHideMs = 200;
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
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleAlert);
        return true;
    }();
    (void)installed;
}

} // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style)
    : QWidget(nullptr), m_title(title), m_message(message), m_style(style), m_tint(0, 122, 255)
{
    installAccessibility();
    setObjectName(QStringLiteral("alert"));
    setAccessibleName(title.isEmpty() ? message : title);
    setAccessibleDescription(message);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void AlertController::addAction(AlertAction action)
{
    // The overlay's buttons are built once, when it is presented.
    if (m_state != State::Idle)
        return;
    m_actions.push_back(std::move(action));
}

void AlertController::setTintColor(const QColor& color)
{
    m_tint = color;
    if (m_card)
        m_card->setTint(color);
    if (m_cancelCard)
        m_cancelCard->setTint(color);
}

bool AlertController::present(QWidget* host, bool animated)
{
    if (m_state != State::Idle)
        return false;
    if (!host) {
        deleteLater();
        return false;
    }
    m_window = host->window();
    m_animated = animated;
    m_previousFocus = m_window->focusWidget();
    setParent(m_window);
    setGeometry(m_window->rect());
    buildCards();
    m_window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { holdFocus(now); });

    m_state = State::Presented;
    setProgress(animated ? 0.0 : 1.0);
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
    QAccessibleEvent shown(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    if (animated)
        animate(1.0, kShowMs, {});
    return true;
}

bool AlertController::tapAction(const QString& title)
{
    if (m_state != State::Presented)
        return false;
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
    if (!widget)
        return nullptr;
    const QObjectList& children = widget->window()->children();
    // Children are kept in stacking order, so the last one is on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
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
        const int cardWidth = std::min(kAlertWidth, std::max(w - 40, 120));
        const int cardHeight = m_card->layOut(cardWidth, std::max(h - 80, 120));
        m_card->move((w - cardWidth) / 2, (h - cardHeight) / 2);
        return;
    }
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
        const int room = h - kSheetTopMargin - kSheetBottomMargin - (m_cancelCard ? total + kSheetGap : 0);
        groupHeight = m_card->layOut(cardWidth, std::max(room, 120));
        total += groupHeight + (m_cancelCard ? kSheetGap : 0);
    }
    // The sheet rises from below the window's bottom edge.
    const int offset = qRound((1.0 - m_progress) * (total + kSheetBottomMargin));
    if (m_cancelCard) {
        m_cancelCard->move(x, bottom - m_cancelCard->height() + offset);
        bottom -= m_cancelCard->height() + kSheetGap;
    }
    if (m_card)
        m_card->move(x, bottom - groupHeight + offset);
}

void AlertController::setProgress(qreal progress)
{
    m_progress = progress;
    if (m_style == Style::Alert && m_card) {
        if (progress >= 1.0) {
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
    update();
}

void AlertController::animate(qreal to, int durationMs, std::function<void()> done)
{
    if (m_animation)
        m_animation->stop();
    delete m_animation;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(to);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(to > m_progress ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setProgress(value.toReal()); });
    if (done)
        connect(m_animation, &QVariantAnimation::finished, this, std::move(done));
    m_animation->start();
}

void AlertController::trigger(int index)
{
    if (m_state != State::Presented || index < 0 || index >= static_cast<int>(m_actions.size()))
        return;
    m_state = State::Dismissing;
    if (m_animated)
        animate(0.0, kHideMs, [this, index] { finish(index); });
    else
        finish(index);
}

void AlertController::finish(int index)
{
    m_state = State::Dismissed;
    hide();
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    const std::function<void()> handler = m_actions[static_cast<std::size_t>(index)].handler;
    deleteLater();
    emit dismissed();
    if (handler)
        handler();
}

void AlertController::holdFocus(QWidget* now)
{
    // While it is up, the alert keeps the keyboard: focus that lands on a
    // widget underneath is taken back on the next turn of the event loop.
    if (m_state != State::Presented || !now || now == this || isAncestorOf(now) || now->window() != m_window)
        return;
    QTimer::singleShot(0, this, [this] {
        QWidget* focus = m_window ? m_window->focusWidget() : nullptr;
        if (m_state == State::Presented && current(this) == this && focus != this && !isAncestorOf(focus))
            setFocus(Qt::OtherFocusReason);
    });
}

int AlertController::cancelIndex() const
{
    const auto it = std::find_if(m_actions.begin(), m_actions.end(),
                                 [](const AlertAction& a) { return a.style == AlertAction::Style::Cancel; });
    if (it != m_actions.end())
        return static_cast<int>(it - m_actions.begin());
    return m_actions.size() == 1 ? 0 : -1;
}

int AlertController::preferredIndex() const
{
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
    if (m_card)
        buttons = m_card->buttons();
    if (m_cancelCard)
        buttons.insert(buttons.end(), m_cancelCard->buttons().begin(), m_cancelCard->buttons().end());
    return buttons;
}

bool AlertController::onCard(const QPoint& pos) const
{
    return (m_card && m_card->geometry().contains(pos)) || (m_cancelCard && m_cancelCard->geometry().contains(pos));
}

bool AlertController::event(QEvent* event)
{
    // Window shortcuts must not reach the screen underneath while the alert is up.
    if (event->type() == QEvent::ShortcutOverride && m_state != State::Dismissed) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool AlertController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    return QWidget::eventFilter(watched, event);
}

void AlertController::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (m_state != State::Presented)
        return;
    switch (event->key()) {
    case Qt::Key_Escape:
        trigger(cancelIndex());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const auto buttons = shownButtons();
        QWidget* focus = m_window ? m_window->focusWidget() : nullptr;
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
        const auto it = std::find_if(m_actions.begin(), m_actions.end(),
                                     [](const AlertAction& a) { return a.style == AlertAction::Style::Cancel; });
        if (it != m_actions.end())
            trigger(static_cast<int>(it - m_actions.begin()));
    }
}

void AlertController::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, qRound(255 * kBackdropAlpha * m_progress)));
}

void AlertController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutCards();
}

bool AlertController::focusNextPrevChild(bool next)
{
    // Tab cycles through the overlay and its buttons only.
    std::vector<QWidget*> chain{this};
    for (AlertButton* button : shownButtons())
        chain.push_back(button);
    QWidget* focus = m_window ? m_window->focusWidget() : nullptr;
    const auto found = std::find(chain.begin(), chain.end(), focus);
    const int count = static_cast<int>(chain.size());
    const int at = found == chain.end() ? 0 : static_cast<int>(found - chain.begin());
    const int to = ((next ? at + 1 : at - 1) % count + count) % count;
    if (m_card)
        m_card->setShowsFocus(true);
    if (m_cancelCard)
        m_cancelCard->setShowsFocus(true);
    chain[static_cast<std::size_t>(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace platform
