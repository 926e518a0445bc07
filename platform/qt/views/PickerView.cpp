/*
 * Draws one or more wheels side by side, each a column of PickerViewRow children placed by a
 * fractional offset; the row at that offset sits in the middle band. Reloads ask the data source
 * for counts and the delegate for titles, then restore the selection. Wheel, drag, tap and key
 * input all end in choose, which selects the row, turns the wheel to it, and tells the delegate
 * only when the row changed. Each component runs at most one turn animation, and that turn is
 * stopped before any new turn, grab or reload.
 */
#include "platform/qt/views/PickerView.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/views/Animation.h"
#include "platform/qt/views/PickerViewDataSource.h"
#include "platform/qt/views/PickerViewDelegate.h"
#include "platform/qt/views/PickerViewRow.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kTurnMs = 180;
// One notch of a standard mouse wheel reports 120 in angleDelta; the smaller steps a touchpad
// sends add up in the component's remainder.
constexpr int kWheelNotch = 120;
// How far a wheel may be dragged past its first or last row before it stops.
constexpr double kOverscroll = 0.45;

} // namespace

PickerView::PickerView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

PickerView::~PickerView()
{
    // Stops any turn that is still running before the components and their rows are destroyed.
    for (Component& c : m_components)
        if (c.animation)
            c.animation->stop();
}

void PickerView::setDataSource(PickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    reloadAllComponents();
}

void PickerView::reloadAllComponents()
{
    // A negative count from the data source is read as zero.
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(*this)) : 0;
    // Extra components are stopped and their rows deleted before the vector shrinks, because the
    // vector holds raw row pointers.
    while (static_cast<int>(m_components.size()) > count) {
        stopTurning(static_cast<int>(m_components.size()) - 1);
        for (PickerViewRow* row : m_components.back().rows)
            delete row;
        m_components.pop_back();
    }
    m_components.resize(static_cast<std::size_t>(count));
    // Focus stays on a wheel that still exists, or falls to 0 when no wheel is left.
    m_focusedComponent = std::clamp(m_focusedComponent, 0, std::max(0, count - 1));
    for (int c = 0; c < count; ++c)
        loadComponent(c);
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    loadComponent(component);
    update();
}

void PickerView::loadComponent(int component)
{
    Component& c = m_components[static_cast<std::size_t>(component)];
    stopTurning(component);
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfRowsInComponent(*this, component)) : 0;
    while (static_cast<int>(c.rows.size()) > count) {
        delete c.rows.back();
        c.rows.pop_back();
    }
    while (static_cast<int>(c.rows.size()) < count) {
        auto* row = new PickerViewRow(this, static_cast<int>(c.rows.size()), component);
        // Sends the row's activation into choose, the same path a tap takes.
        connect(row, &PickerViewRow::activationRequested, this, [this, row] { choose(row->component(), row->row()); });
        row->show();
        c.rows.push_back(row);
    }
    for (int r = 0; r < count; ++r) {
        QString text;
        QColor color;
        if (m_delegate) {
            // An attributed title wins over the plain one and also supplies the colour; without a
            // delegate, each row gets an empty title and an invalid colour.
            if (auto attributed = m_delegate->attributedTitleForRow(*this, r, component)) {
                text = attributed->text;
                color = attributed->foregroundColor;
            } else {
                text = m_delegate->titleForRow(*this, r, component);
            }
        }
        c.rows[static_cast<std::size_t>(r)]->setTitle(text, color);
    }
    // The previous selection is kept but clamped to the new count; for example, row 7 in a wheel
    // that now has 5 rows becomes row 4, and an empty wheel gets -1.
    c.selected = count == 0 ? -1 : std::clamp(c.selected, 0, count - 1);
    for (int r = 0; r < count; ++r)
        c.rows[static_cast<std::size_t>(r)]->setSelected(r == c.selected);
    // Jumps there without animating; an empty wheel rests at offset 0.
    setOffset(component, std::max(0, c.selected));
}

int PickerView::numberOfRowsInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return static_cast<int>(m_components[static_cast<std::size_t>(component)].rows.size());
}

int PickerView::selectedRowInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return -1;
    return m_components[static_cast<std::size_t>(component)].selected;
}

PickerViewRow* PickerView::viewForRow(int row, int component) const
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return nullptr;
    return m_components[static_cast<std::size_t>(component)].rows[static_cast<std::size_t>(row)];
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    Component& c = m_components[static_cast<std::size_t>(component)];
    if (c.selected >= 0)
        c.rows[static_cast<std::size_t>(c.selected)]->setSelected(false);
    c.selected = row;
    c.rows[static_cast<std::size_t>(row)]->setSelected(true);
    turnTo(component, row, animated);
}

void PickerView::choose(int component, int row)
{
    if (row < 0 || row >= numberOfRowsInComponent(component))
        return;
    // Compared before selectRow, since selectRow would make the two equal.
    const bool changed = selectedRowInComponent(component) != row;
    selectRow(row, component, true);
    if (hasFocus())
        announceFocus();
    // A turn that comes back to the chosen row chooses nothing new.
    if (changed && m_delegate)
        m_delegate->didSelectRow(*this, row, component);
}

void PickerView::setRowHeight(int height)
{
    // The height is at least 1 because dragging and tapping divide by it.
    m_rowHeight = std::max(1, height);
    updateGeometry();
    for (int c = 0; c < numberOfComponents(); ++c)
        layoutRows(c);
    update();
}

bool PickerView::isTurning() const
{
    return std::any_of(m_components.begin(), m_components.end(), [](const Component& c) {
        return c.animation && c.animation->state() == QAbstractAnimation::Running;
    });
}

QSize PickerView::sizeHint() const
{
    return {200, m_rowHeight * 5};
}

QRect PickerView::componentRect(int component) const
{
    const int count = std::max(1, numberOfComponents());
    // Multiplying before dividing spreads the remainder across the wheels; for example, width 200
    // with 3 wheels gives 0–66, 66–133 and 133–200.
    const int left = width() * component / count;
    const int right = width() * (component + 1) / count;
    return {left, 0, right - left, height()};
}

int PickerView::componentAt(const QPoint& point) const
{
    const int count = numberOfComponents();
    if (count == 0)
        return -1;
    // This is the inverse of componentRect, clamped for points outside the widget; for example, x
    // 150 of 200 with 3 wheels gives 450/200 = 2.
    const int component = width() > 0 ? point.x() * count / width() : 0;
    return std::clamp(component, 0, count - 1);
}

void PickerView::layoutRows(int component)
{
    const Component& c = m_components[static_cast<std::size_t>(component)];
    const QRect area = componentRect(component);
    const double middle = height() / 2.0;
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const double distance = static_cast<double>(r) - c.offset;
        // Row r sits (r − offset) row heights from the middle. For example, with height 100,
        // rowHeight 30 and offset 2, row 3 has top = 50 + 30 − 15 = 65.
        const int top = static_cast<int>(std::lround(middle + distance * m_rowHeight - m_rowHeight / 2.0));
        c.rows[r]->setGeometry(area.left(), top, area.width(), m_rowHeight);
        c.rows[r]->setDistance(distance);
    }
}

void PickerView::setOffset(int component, double offset)
{
    m_components[static_cast<std::size_t>(component)].offset = offset;
    layoutRows(component);
}

void PickerView::stopTurning(int component)
{
    Component& c = m_components[static_cast<std::size_t>(component)];
    if (c.animation) {
        c.animation->stop();
        c.animation->deleteLater();
        c.animation = nullptr;
    }
}

void PickerView::turnTo(int component, int row, bool animated)
{
    stopTurning(component);
    Component& c = m_components[static_cast<std::size_t>(component)];
    const int duration = animated ? Animation::duration(kTurnMs) : 0;
    // The wheel jumps instead of animating when animations are off, when the picker is hidden, or
    // when it already rests on the row.
    if (duration == 0 || !isVisible() || std::abs(c.offset - row) < 1e-6) {
        setOffset(component, row);
        return;
    }
    // The turn starts from the current offset, which may be fractional, so a turn that interrupts
    // a drag or another turn carries on smoothly.
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(c.offset);
    animation->setEndValue(static_cast<double>(row));
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, component](const QVariant& value) { setOffset(component, value.toDouble()); });
    c.animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PickerView::announceFocus()
{
    // Builds no event when no assistive technology is listening.
    if (!QAccessible::isActive())
        return;
    // An empty focused wheel has selection -1, which viewForRow rejects, so nothing is announced.
    if (PickerViewRow* row = viewForRow(selectedRowInComponent(m_focusedComponent), m_focusedComponent)) {
        QAccessibleEvent event(row, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void PickerView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The band that holds each wheel's chosen row.
    QColor band = SystemColor::gray();
    band.setAlphaF(0.14f);
    for (int c = 0; c < numberOfComponents(); ++c) {
        const QRect area = componentRect(c);
        // The band is inset 8 pixels on each side and centred vertically, where layoutRows places
        // the row at the offset.
        const QRectF rest(area.left() + 8, height() / 2.0 - m_rowHeight / 2.0, area.width() - 16, m_rowHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(band);
        p.drawRoundedRect(rest, 8, 8);
        if (hasFocus() && c == m_focusedComponent) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRoundedRect(rest.adjusted(1, 1, -1, -1), 8, 8);
        }
    }
}

void PickerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (int c = 0; c < numberOfComponents(); ++c)
        layoutRows(c);
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    const int component = componentAt(event->position().toPoint());
    if (component < 0 || numberOfRowsInComponent(component) == 0) {
        event->ignore();
        return;
    }
    Component& c = m_components[static_cast<std::size_t>(component)];
    // Deltas add up per wheel; whole notches are taken out and the rest is kept. For example,
    // three touchpad events of 50 give 150, which is one notch with 30 left over.
    c.wheelRemainder += event->angleDelta().y();
    const int notches = c.wheelRemainder / kWheelNotch;
    c.wheelRemainder -= notches * kWheelNotch;
    // Each notch moves the selection by one row, clamped to the first and last rows.
    if (notches != 0) {
        // Turning the wheel away from you brings the rows above into the middle.
        const int row = std::clamp(c.selected - notches, 0, numberOfRowsInComponent(component) - 1);
        choose(component, row);
    }
    event->accept();
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    const int component = componentAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || component < 0 || numberOfRowsInComponent(component) == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Grabbing a wheel stops its turn and gives it keyboard focus, so the drag starts from where
    // the wheel is now.
    stopTurning(component);
    m_focusedComponent = component;
    m_drag = Drag{component, event->position().toPoint().y(), m_components[static_cast<std::size_t>(component)].offset,
                  false};
    event->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drag) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int dy = event->position().toPoint().y() - m_drag->startY;
    // A movement shorter than the system drag distance keeps the press a tap; once past it, the
    // press stays a drag even if the pointer comes back near the start.
    if (!m_drag->moved && std::abs(dy) < QApplication::startDragDistance())
        return;
    m_drag->moved = true;
    const int last = numberOfRowsInComponent(m_drag->component) - 1;
    // Dragging down lowers the offset, and the offset may go up to kOverscroll rows past either
    // end; for example, with 5 rows it stays between -0.45 and 4.45.
    setOffset(m_drag->component, std::clamp(m_drag->startOffset - static_cast<double>(dy) / m_rowHeight, -kOverscroll,
                                            last + kOverscroll));
    event->accept();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = *m_drag;
    m_drag.reset();
    const Component& c = m_components[static_cast<std::size_t>(drag.component)];
    const int last = numberOfRowsInComponent(drag.component) - 1;
    int row = 0;
    // lround picks the nearest row, so an offset of 2.6 rests on row 3 and an overscroll of -0.45
    // rests on row 0.
    if (drag.moved) {
        // The wheel comes to rest on the row nearest the middle.
        row = std::clamp(static_cast<int>(std::lround(c.offset)), 0, last);
    } else {
        // A tap brings the row under it to the middle.
        const double fromMiddle = (event->position().y() - height() / 2.0) / m_rowHeight;
        row = static_cast<int>(std::lround(c.offset + fromMiddle));
        // A tap on the empty space beyond the first or last row changes nothing.
        if (row < 0 || row > last) {
            event->accept();
            return;
        }
    }
    // Letting go on the selected row only turns the wheel back to rest, with no delegate call.
    if (row == c.selected)
        turnTo(drag.component, row, true);
    else
        choose(drag.component, row);
    event->accept();
}

void PickerView::keyPressEvent(QKeyEvent* event)
{
    const int component = m_focusedComponent;
    const int count = numberOfRowsInComponent(component);
    // Keys pressed with Ctrl, Alt or Meta go to the base handler, as do all keys when the focused
    // wheel is empty.
    if (count == 0 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int selected = std::max(0, selectedRowInComponent(component));
    switch (event->key()) {
    case Qt::Key_Up:
        choose(component, std::max(0, selected - 1));
        break;
    case Qt::Key_Down:
        choose(component, std::min(count - 1, selected + 1));
        break;
    case Qt::Key_Home:
        choose(component, 0);
        break;
    case Qt::Key_End:
        choose(component, count - 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With a single wheel, Left and Right go to the base handler instead of moving focus.
        if (numberOfComponents() < 2) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Focus is clamped, not wrapped, so Left on the first wheel stays there.
        m_focusedComponent =
            std::clamp(component + (event->key() == Qt::Key_Left ? -1 : 1), 0, numberOfComponents() - 1);
        announceFocus();
        update();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PickerView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    announceFocus();
    update();
}

void PickerView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Repaints so the focus ring disappears.
    update();
}

} // namespace platform
