#pragma once

#include "platform/qt/overlays/AlertAction.h"
#include "platform/qt/overlays/ModalOverlay.h"

#include <QColor>

#include <vector>

namespace platform {

class AlertButton;
class AlertCard;

// An alert or action sheet shown as a modal overlay inside the phone window:
// a dimmed backdrop over the whole window, and a centred card (alert) or a
// bottom sheet of buttons (action sheet). Tapping an action closes the overlay
// and then runs that action's handler, once. Alerts stay above every sheet
// and progress overlay of the window.
//
// Create it with new, add the actions, then present it: from then on the window
// owns it and it deletes itself once it has closed. An alert that is never
// presented belongs to whoever created it.
class AlertController : public ModalOverlay {
    Q_OBJECT
public:
    enum class Style { Alert, ActionSheet };

    AlertController(const QString& title, const QString& message, Style style);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    Style preferredStyle() const { return m_style; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }

    // Colour of the action titles; destructive actions stay red.
    void setTintColor(const QColor& color);
    QColor tintColor() const { return m_tint; }

    // Shows the overlay over the window that holds host. Returns false when
    // nothing was shown: no host (the alert then deletes itself), or an alert
    // that was presented before (nothing changes).
    bool present(QWidget* host, bool animated);

    // Shown and still answering taps (false once an action has been chosen).
    bool isPresented() const { return isOpen(); }

    // Taps the first action with this title as the user would. False when no
    // action has that title or the alert is not taking taps.
    bool tapAction(const QString& title);

    // The topmost alert still taking taps over the window that holds widget.
    static AlertController* current(const QWidget* widget);

signals:
    // The overlay has gone; the chosen action's handler runs right after.
    void dismissed();

protected:
    void presenceChanged() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void buildCards();
    void layOutCards();
    void trigger(int index);
    void finish(int index);
    bool onCard(const QPoint& pos) const;
    int cancelIndex() const;
    int preferredIndex() const;
    std::vector<AlertButton*> shownButtons() const;

    QString m_title;
    QString m_message;
    Style m_style;
    std::vector<AlertAction> m_actions;
    QColor m_tint;
    bool m_animated = true;
    bool m_backdropPressed = false;
    AlertCard* m_card = nullptr;
    AlertCard* m_cancelCard = nullptr;
};

} // namespace platform
