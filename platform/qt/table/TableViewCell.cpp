/*
 * The widget behind one table row: a content view for the row's own widgets, plus a delete control
 * on the leading edge and a swipe "Delete" button on the trailing edge, both made only when first
 * needed and both emitting deleteRequested. Every state setter stores its value and repaints, and
 * the ones that move parts go through layoutParts, which is the single place where the content
 * view and both buttons get their geometry. fittingHeight measures the content at a given width,
 * and accessibleSummary collects the visible texts of the content's widgets.
 */
#include "platform/qt/table/TableViewCell.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/table/TableViewCellAccessible.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {

// Logical side of the delete badge; the badge pixmap is drawn at twice this.
constexpr int kDeleteControlSize = 28;
// Leading gap of the separator line, widened by editingControlWidth while editing.
constexpr int kSeparatorInset = 16;
// The platform's own colours for a row: the grey of a chosen row and the red of destructive controls.

// The round red "minus" badge of a deletable row, drawn at twice the size for sharp high-DPI output.
QIcon deleteBadgeIcon()
{
    // At 56 px the red disc has a 4 px margin (48 px across), and the white bar spans 28%–72% of
    // the width and 46%–54% of the height; the device pixel ratio of 2.0 makes it lay out as 28
    // logical pixels.
    const int size = kDeleteControlSize * 2;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColor::systemRed());
    painter.drawEllipse(QRectF(4, 4, size - 8, size - 8));
    painter.setBrush(SystemColor::white());
    painter.drawRoundedRect(QRectF(size * 0.28, size * 0.46, size * 0.44, size * 0.08), 2, 2);
    painter.end();
    pixmap.setDevicePixelRatio(2.0);
    return QIcon(pixmap);
}

QString plainText(const QString& text)
{
    // mightBeRichText is a heuristic, so text that only looks like markup is also run through the
    // HTML parser; the spoken summary then carries no tags.
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// A form that is not shown does not pass its widgets' changes up to the
// layouts around them (that waits until it is shown), so a cell measured
// again for another row would answer from the last row's nested layouts.
void invalidateLayouts(QWidget& root)
{
    const auto widgets = root.findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->updateGeometry();
    const auto layouts = root.findChildren<QLayout*>();
    for (QLayout* layout : layouts)
        layout->invalidate();
}

int layoutHeight(QLayout* layout, int width)
{
    // Height-for-width lets wrapping labels grow as the width narrows; the size hint fallback
    // ignores the width.
    if (layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return layout->totalSizeHint().height();
}

} // namespace

// Same as the two-argument constructor with an empty reuse identifier.
TableViewCell::TableViewCell(QWidget* parent) : TableViewCell(QString(), parent) {}

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier)
{
    TableViewCellAccessible::install();
    // The cell itself never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);

    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));

    // Gives the content view its geometry at once; the delete parts do not exist yet.
    layoutParts();
}

TableViewCell::~TableViewCell() = default;

QAbstractButton* TableViewCell::deleteControl() const
{
    // Asking for the control creates it (hidden unless editing) if it does not exist yet.
    return ensureDeleteControl();
}

QAbstractButton* TableViewCell::swipeDeleteButton() const
{
    return ensureSwipeDeleteButton();
}

QToolButton* TableViewCell::ensureDeleteControl() const
{
    if (m_deleteControl)
        return m_deleteControl;
    // The member is mutable state made on demand, so the const getter needs a non-const this to be
    // the parent and the receiver of the signal.
    auto* self = const_cast<TableViewCell*>(this);
    m_deleteControl = new QToolButton(self);
    m_deleteControl->setObjectName(QStringLiteral("deleteControl"));
    m_deleteControl->setText(tr("Delete"));
    m_deleteControl->setToolTip(tr("Delete"));
    m_deleteControl->setAccessibleName(tr("Delete"));
    m_deleteControl->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_deleteControl->setIcon(deleteBadgeIcon());
    m_deleteControl->setIconSize(QSize(kDeleteControlSize, kDeleteControlSize));
    m_deleteControl->setAutoRaise(true);
    // The badge is the whole control: no hover frame or pressed panel around it.
    m_deleteControl->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The table's Delete key does the same for keyboard users; a focus stop per row would only slow them.
    m_deleteControl->setFocusPolicy(Qt::NoFocus);
    m_deleteControl->setCursor(Qt::PointingHandCursor);
    m_deleteControl->hide();
    connect(m_deleteControl, &QAbstractButton::clicked, self, &TableViewCell::deleteRequested);
    // The member is set before this call, so the ensureDeleteControl that layoutParts makes while
    // editing returns early instead of recursing.
    self->layoutParts();
    return m_deleteControl;
}

QPushButton* TableViewCell::ensureSwipeDeleteButton() const
{
    if (m_swipeDeleteButton)
        return m_swipeDeleteButton;
    auto* self = const_cast<TableViewCell*>(this);
    m_swipeDeleteButton = new QPushButton(tr("Delete"), self);
    m_swipeDeleteButton->setObjectName(QStringLiteral("swipeDeleteButton"));
    m_swipeDeleteButton->setAccessibleName(tr("Delete"));
    m_swipeDeleteButton->setFocusPolicy(Qt::NoFocus);
    m_swipeDeleteButton->setCursor(Qt::PointingHandCursor);
    m_swipeDeleteButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: white; background: %1; font-size: 17px; }")
            .arg(SystemColor::systemRed().name()));
    m_swipeDeleteButton->hide();
    connect(m_swipeDeleteButton, &QAbstractButton::clicked, self, &TableViewCell::deleteRequested);
    // Places the new button; it stays hidden while the reveal is 0.
    self->layoutParts();
    return m_swipeDeleteButton;
}

void TableViewCell::prepareForReuse()
{
    // Editing state, separator, selection style and background are left for the table to set
    // again.
    setHighlighted(false);
    setSelected(false);
    setSwipeReveal(0);
}

void TableViewCell::setSelected(bool selected, bool)
{
    // The animated flag is ignored; the change shows at once.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setEditing(bool editing, bool)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    layoutParts();
    update();
}

void TableViewCell::setSwipeReveal(int width)
{
    // A negative width becomes 0 and one past swipeActionWidth becomes swipeActionWidth, so the
    // reveal never exceeds the button's full width.
    width = std::clamp(width, 0, swipeActionWidth);
    if (m_swipeReveal == width)
        return;
    m_swipeReveal = width;
    layoutParts();
    update();
}

void TableViewCell::setSeparator(bool visible, const QColor& color)
{
    if (m_separatorVisible == visible && m_separatorColor == color)
        return;
    m_separatorVisible = visible;
    m_separatorColor = color;
    update();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

int TableViewCell::fittingHeight(int width) const
{
    // While editing, the content is narrower by the delete strip, so it is measured at that width.
    const int contentWidth = std::max(0, width - (m_editing ? editingControlWidth : 0));
    if (!isVisible()) {
        invalidateLayouts(*m_contentView);
        if (QLayout* ownLayout = layout())
            ownLayout->invalidate();
    }
    // Tried in order: the content view's layout, the cell's own layout, the hand-placed children,
    // and finally the cell's size hint.
    if (QLayout* contentLayout = m_contentView->layout())
        return layoutHeight(contentLayout, contentWidth);
    // A form laid out on the cell itself rather than on its content view.
    if (QLayout* ownLayout = layout())
        return layoutHeight(ownLayout, width);
    // Children placed by hand: keep the same margin below them as above.
    const QRect children = m_contentView->childrenRect();
    // Children from y 8 to y 39 give 39 + 1 + 8 = 48, a margin of 8 above and below.
    if (children.isValid())
        return children.bottom() + 1 + std::max(0, children.top());
    return sizeHint().height();
}

QString TableViewCell::accessibleSummary() const
{
    QStringList parts;
    // findChildren searches all descendants, not only direct children, so nested labels count too.
    const auto widgets = m_contentView->findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // Only widgets that would be visible once the content view is shown are included, even
        // while the cell itself is hidden.
        if (!widget->isVisibleTo(m_contentView))
            continue;
        QString text = widget->accessibleName();
        if (text.isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                text = plainText(label->text());
            else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
                text = field->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                text = button->text();
        }
        // Collapses line breaks and runs of spaces, so a multi-line label reads as one phrase.
        text = text.simplified();
        if (!text.isEmpty())
            parts << text;
    }
    return parts.join(QStringLiteral(", "));
}

void TableViewCell::requestActivation()
{
    emit activationRequested();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An invalid or fully transparent colour paints nothing, so whatever lies behind the cell
    // shows through.
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0)
        painter.fillRect(rect(), m_backgroundColor);
    // The grey covers the background whether the row is chosen or only pressed, unless the style
    // is None.
    if ((m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(rect(), SystemColor::systemGray4());
    if (m_separatorVisible) {
        const int inset = kSeparatorInset + (m_editing ? editingControlWidth : 0);
        // At width 320 and not editing, the line runs from x 16 for 304 pixels along the bottom
        // row of pixels.
        painter.fillRect(QRect(inset, height() - 1, std::max(0, width() - inset), 1), m_separatorColor);
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void TableViewCell::layoutParts()
{
    const int shift = m_editing ? editingControlWidth : 0;
    // The reveal moves the content left without narrowing it: a reveal of 80 puts it at x −80, off
    // the leading edge.
    m_contentView->setGeometry(shift - m_swipeReveal, 0, std::max(0, width() - shift), height());
    if (m_editing)
        ensureDeleteControl();
    if (m_deleteControl) {
        // The control is a square no larger than the row height, centred in the leading strip, and
        // it slides with the content.
        const int controlSide = std::min(editingControlWidth, std::max(0, height()));
        m_deleteControl->setGeometry((editingControlWidth - controlSide) / 2 - m_swipeReveal,
                                     (height() - controlSide) / 2, controlSide, controlSide);
        m_deleteControl->setVisible(m_editing);
        // Raised so it stays above the content view, which overlaps it while swiping.
        m_deleteControl->raise();
    }
    if (m_swipeReveal > 0)
        ensureSwipeDeleteButton();
    if (m_swipeDeleteButton) {
        // The action grows from the trailing edge as the content slides away from it.
        m_swipeDeleteButton->setGeometry(width() - m_swipeReveal, 0, m_swipeReveal, height());
        m_swipeDeleteButton->setVisible(m_swipeReveal > 0);
        m_swipeDeleteButton->raise();
    }
}

} // namespace platform
