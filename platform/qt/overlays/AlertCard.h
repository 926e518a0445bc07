#pragma once

#include "platform/qt/overlays/AlertAction.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QScrollArea;

namespace platform {

class AlertButton;

// One rounded card of an alert overlay: the title and message (scrolling when
// they do not fit) above a column or a row of action buttons, split by hairlines.
// An alert is one card; an action sheet is a group card and a separate cancel card.
class AlertCard : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Alert, SheetGroup, SheetCancel };

    struct Entry {
        int index;
        QString title;
        AlertAction::Style style;
    };

    AlertCard(Kind kind, const QString& title, const QString& message, const std::vector<Entry>& entries,
              QWidget* parent);

    void setTint(const QColor& tint);
    void setShowsFocus(bool shows);
    // Lays the card out at the given width within maxHeight and returns the height it takes.
    int layOut(int width, int maxHeight);
    // The buttons in the order they are shown.
    const std::vector<AlertButton*>& buttons() const { return m_buttons; }
    bool buttonsInRow() const { return m_inRow; }

signals:
    void actionTapped(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int buttonHeight() const;
    qreal cornerRadius() const;

    Kind m_kind;
    QScrollArea* m_header = nullptr;
    QWidget* m_headerContent = nullptr;
    std::vector<AlertButton*> m_buttons;
    std::vector<AlertAction::Style> m_styles;
    std::vector<QRectF> m_hairlines;
    bool m_inRow = false;
};

} // namespace platform
