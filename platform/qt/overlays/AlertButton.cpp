/*
 * Paints an alert action's title centred and elided on the right when too wide. The title uses the
 * palette's ButtonText colour, or system gray while the button is disabled, and a faint rounded
 * focus mark is added when focus marks are on. The button paints no background of its own.
 */
#include "platform/qt/overlays/AlertButton.h"

#include "platform/qt/AssetCatalog.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

AlertButton::AlertButton(const QString& title, const QFont& font, QWidget* parent) : QAbstractButton(parent)
{
    setText(title);
    setFont(font);
    setAccessibleName(title);
    // With TabFocus the button is reachable by keyboard, but clicking it does not take focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void AlertButton::setTitleColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, color);
    setPalette(pal);
    update();
}

QColor AlertButton::titleColor() const
{
    return palette().color(QPalette::ButtonText);
}

void AlertButton::setShowsFocus(bool shows)
{
    m_showsFocus = shows;
    update();
}

QSize AlertButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // The extra 32 pixels of width cover the 12-pixel side insets used in paintEvent; the height
    // is the line height plus 20.
    return {fm.horizontalAdvance(text()) + 32, fm.height() + 20};
}

void AlertButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = titleColor();
    if (m_showsFocus && hasFocus()) {
        QColor ring = color;
        // The focus mark is the title colour at 14% opacity, inset 4 pixels from each edge, with
        // 8-pixel corner radii.
        ring.setAlphaF(0.14f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 8, 8);
        p.fillPath(path, ring);
    }
    p.setFont(font());
    p.setPen(isEnabled() ? color : SystemColor::systemGray());
    const QRect area = rect().adjusted(12, 0, -12, 0);
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, area.width());
    p.drawText(area, Qt::AlignCenter, shown);
}

} // namespace platform
