/*
 * Builds the body of an alert or action sheet: an optional scrolling header holding the title and
 * message labels, then one AlertButton per entry. Each button's tap emits actionTapped with that
 * entry's own index. layOut places the header and buttons for a given width and height limit,
 * records separator hairlines and sizes the card. paintEvent then fills the rounded ground, the
 * highlight behind any held button and the hairlines, so the child widgets paint no ground of
 * their own.
 */
#include "platform/qt/overlays/AlertCard.h"

#include "platform/qt/AssetCatalog.h"
#include "platform/qt/overlays/AlertButton.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

QFont pixelFont(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Titles and messages are shown as typed, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace

AlertCard::AlertCard(Kind kind, const QString& title, const QString& message, const std::vector<Entry>& entries,
                     QWidget* parent)
    : QWidget(parent), m_kind(kind)
{
    setAttribute(Qt::WA_NoSystemBackground);

    // The header is built only when there is a title or a message; with neither, m_header stays
    // null and layOut places the buttons from the top.
    if (!title.isEmpty() || !message.isEmpty()) {
        m_header = new QScrollArea(this);
        m_header->setFrameShape(QFrame::NoFrame);
        m_header->setFocusPolicy(Qt::NoFocus);
        m_header->setWidgetResizable(true);
        m_header->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_header->viewport()->setAutoFillBackground(false);
        // A slim bar, as on the phone, instead of the desktop's full scroll bar.
        m_header->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical { width: 7px; background: transparent; margin: 8px 3px 8px 0; }"
                           "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 30px; }"
                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                .arg(SystemColor::scrollIndicator().name(QColor::HexArgb)));
        // The content widget starts without a parent; setWidget reparents it into the scroll area.
        m_headerContent = new QWidget;
        auto* layout = new QVBoxLayout(m_headerContent);
        const bool alert = kind == Kind::Alert;
        // Alerts get 19-pixel top and bottom margins and 4-pixel spacing in dark text with a
        // 16-pixel title; action sheets get 14, 6, secondary text and a 13-pixel title.
        layout->setContentsMargins(16, alert ? 19 : 14, 16, alert ? 19 : 14);
        layout->setSpacing(alert ? 4 : 6);
        const QColor textColor = alert ? SystemColor::darkText() : SystemColor::secondaryLabel();
        if (!title.isEmpty())
            layout->addWidget(makeLabel(title, pixelFont(alert ? 16 : 13, true), textColor, m_headerContent));
        if (!message.isEmpty())
            layout->addWidget(makeLabel(message, pixelFont(13, false), textColor, m_headerContent));
        m_header->setWidget(m_headerContent);
        // The card paints the ground, rounded corners included.
        m_headerContent->setAutoFillBackground(false);
    }

    // Button titles are 16 pixels in alerts and 19 in action sheets; only Cancel titles are bold.
    const int titlePixels = kind == Kind::Alert ? 16 : 19;
    for (const Entry& entry : entries) {
        const bool bold = entry.style == AlertAction::Style::Cancel;
        auto* button = new AlertButton(entry.title, pixelFont(titlePixels, bold), this);
        // The index comes from the entry, so actionTapped reports the caller's index even where it
        // differs from the button's position.
        button->setObjectName(QStringLiteral("alertAction_%1").arg(entry.index));
        const int index = entry.index;
        connect(button, &AlertButton::clicked, this, [this, index] { emit actionTapped(index); });
        // The highlight of a held button is painted here, clipped to the rounded card.
        connect(button, &AlertButton::pressed, this, [this] { update(); });
        connect(button, &AlertButton::released, this, [this] { update(); });
        m_buttons.push_back(button);
        // m_styles runs parallel to m_buttons, so setTint can tell destructive buttons apart.
        m_styles.push_back(entry.style);
    }
    // Buttons start tinted system blue until setTint is called with another colour.
    setTint(SystemColor::systemBlue());
}

void AlertCard::setTint(const QColor& tint)
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setTitleColor(m_styles[i] == AlertAction::Style::Destructive ? SystemColor::systemRed() : tint);
}

void AlertCard::setShowsFocus(bool shows)
{
    for (AlertButton* button : m_buttons)
        button->setShowsFocus(shows);
}

int AlertCard::buttonHeight() const
{
    return m_kind == Kind::Alert ? 44 : 57;
}

qreal AlertCard::cornerRadius() const
{
    return m_kind == Kind::Alert ? 14.0 : 13.0;
}

int AlertCard::layOut(int width, int maxHeight)
{
    m_hairlines.clear();
    const int rowHeight = buttonHeight();
    const int count = static_cast<int>(m_buttons.size());

    // Two short titles share one row, as on the phone; anything else stacks.
    m_inRow = false;
    if (m_kind == Kind::Alert && count == 2) {
        // Two buttons share a row only if each title's size hint fits in half the width: in a
        // 270-pixel alert, both hints must be at most 135.
        const int half = width / 2;
        m_inRow = std::all_of(m_buttons.begin(), m_buttons.end(),
                              [half](AlertButton* b) { return b->sizeHint().width() <= half; });
    }
    // Stacked buttons take one row each, so three 44-pixel alert rows need 132 pixels.
    const int buttonsHeight = count == 0 ? 0 : (m_inRow ? rowHeight : count * rowHeight);

    int y = 0;
    if (m_header) {
        const int wanted = m_headerContent->heightForWidth(width);
        // The header gets the height left over after the buttons, but never less than three button
        // rows and never more than it wants: with maxHeight 300 and four 44-pixel rows (176), 124
        // remain, so room is raised to 132.
        const int room = std::max(maxHeight - buttonsHeight, 3 * rowHeight);
        const int headerHeight = std::min(wanted, room);
        // The scroll bar is shown only when the header had to be cut short.
        m_header->setVerticalScrollBarPolicy(wanted > headerHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        m_header->setGeometry(0, 0, width, headerHeight);
        y = headerHeight;
    }

    const qreal hairline = 1.0;
    if (m_inRow) {
        // A hairline separates the header from the buttons only when a header was placed.
        if (y > 0)
            m_hairlines.emplace_back(0, y, width, hairline);
        const int half = width / 2;
        m_buttons[0]->setGeometry(0, y, half, rowHeight);
        // The right button takes width minus half, so an odd width leaves no gap: 271 splits as
        // 135 and 136.
        m_buttons[1]->setGeometry(half, y, width - half, rowHeight);
        m_hairlines.emplace_back(half, y, hairline, rowHeight);
        y += rowHeight;
    } else {
        for (AlertButton* button : m_buttons) {
            // Each stacked button below other content gets a hairline above it.
            if (y > 0)
                m_hairlines.emplace_back(0, y, width, hairline);
            button->setGeometry(0, y, width, rowHeight);
            y += rowHeight;
        }
    }
    // The card's height is the header plus the button rows, and the same value is returned to the
    // caller.
    resize(width, y);
    update();
    return y;
}

void AlertCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    // Sheet cancel cards are white; every other kind uses system gray 6.
    const QColor ground = m_kind == Kind::SheetCancel ? SystemColor::white() : SystemColor::systemGray6();
    p.fillPath(shape, ground);
    // Clipping to the rounded shape keeps the pressed highlight of a corner button inside the
    // card's corners.
    p.setClipPath(shape);
    for (AlertButton* button : m_buttons)
        if (button->isDown())
            p.fillRect(button->geometry(), SystemColor::pressedHighlight());
    // Hairlines are filled without antialiasing, so each stays a one-pixel line.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRectF& line : m_hairlines)
        p.fillRect(line, SystemColor::separator());
}

} // namespace platform
