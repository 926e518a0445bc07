/*
 * Draws one wheel row and tells assistive technologies when the row changes. The picker feeds each
 * row its title, whether it is chosen, and how far it sits from the centre. Each setter repaints
 * the row. The title and selection setters also raise an accessibility event, so a screen reader
 * hears the change. The row lets mouse events through to the picker beneath it and never takes
 * focus itself.
 */
#include "platform/qt/views/PickerViewRow.h"

#include "platform/qt/views/PickerView.h"
#include "platform/qt/views/PickerViewRowAccessible.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

PickerViewRow::PickerViewRow(PickerView* picker, int row, int component)
    : QWidget(picker), m_picker(picker), m_row(row), m_component(component)
{
    // Called here so the factory is in place before any row's interface is first asked for;
    // install() registers only once.
    PickerViewRowAccessible::install();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void PickerViewRow::setTitle(const QString& title, const QColor& color)
{
    const bool renamed = title != m_title;
    m_title = title;
    m_color = color;
    // Only a new title raises NameChanged; the same title in a new colour just repaints.
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void PickerViewRow::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // The event carries only which flag changed; the new value is read back through the
        // interface's state().
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
    update();
}

void PickerViewRow::setDistance(double rows)
{
    // Changes under a millionth of a row are ignored, so tiny drift while a wheel turns does not
    // repaint.
    if (std::abs(rows - m_distance) < 1e-6)
        return;
    m_distance = rows;
    update();
}

void PickerViewRow::requestActivation()
{
    emit activationRequested();
}

void PickerViewRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QColor color = m_color.isValid() ? m_color : palette().color(QPalette::WindowText);
    // A wheel seen from the front: rows further from the centre fade away.
    color.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(1.0 - 0.32 * std::abs(m_distance), 0.18, 1.0)));
    QFont f = font();
    // A row within half a row of the centre counts as the one in the band and gets larger,
    // demibold text.
    f.setPixelSize(std::abs(m_distance) < 0.5 ? 21 : 19);
    if (std::abs(m_distance) < 0.5)
        f.setWeight(QFont::DemiBold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(rect(), Qt::AlignCenter, m_title);
}

} // namespace platform
