#pragma once

#include "platform/qt/overlays/ModalOverlay.h"

#include <QTimer>

namespace platform {

// An indeterminate progress overlay over one view: it covers the view (and
// blocks its input) and shows a centred box with a spinner and a label.
// There is at most one per view; it follows the view's size and is found
// through the view. Alerts and sheets of the window stay above it.
class ProgressHUD : public ModalOverlay {
    Q_OBJECT
public:
    // Shows an overlay over view, or returns the one already there. The view
    // owns it. Returns nullptr when there is no view.
    static ProgressHUD* showHUDAddedTo(QWidget* view, bool animated);
    // Hides and then deletes the overlay over view. False, and nothing
    // changes, when no overlay is shown there.
    static bool hideHUDForView(QWidget* view, bool animated);
    // The overlay shown over view (not one already on its way out), or nullptr.
    static ProgressHUD* HUDForView(const QWidget* view);

    void setLabelText(const QString& text);
    QString labelText() const { return m_label; }

    // Hides the overlay, fading when animated, and deletes it afterwards.
    void hideAnimated(bool animated);
    bool isHiding() const { return phase() == Phase::Closing || phase() == Phase::Closed; }

    // The centred box, in the overlay's own coordinates.
    QSize boxSize() const;
    QRect boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit ProgressHUD(QWidget* view);
    QRect labelRect(int maxWidth) const;
    void paintSpinner(QPainter& painter, const QPointF& centre) const;

    QString m_label;
    int m_spinnerStep = 0;
    QTimer m_spinner;
};

} // namespace platform
