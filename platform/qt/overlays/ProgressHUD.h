#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace platform {

// An indeterminate progress overlay over one view: it covers the view (and
// blocks its input) and shows a centred box with a spinner and a label.
// There is at most one per view; it follows the view's size and is found
// through the view.
class ProgressHUD : public QWidget {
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
    bool isHiding() const { return m_hiding; }

    // The centred box, in the overlay's own coordinates.
    QSize boxSize() const;
    QRect boxRect() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    explicit ProgressHUD(QWidget* view);
    void fadeTo(qreal to, std::function<void()> done);
    QRect labelRect(int maxWidth) const;
    void paintSpinner(QPainter& painter, const QPointF& centre) const;

    QWidget* m_view;
    QString m_label;
    qreal m_opacity = 1.0;
    int m_spinnerStep = 0;
    bool m_hiding = false;
    QTimer m_spinner;
    QVariantAnimation* m_fade = nullptr;
    QPointer<QWidget> m_previousFocus;
};

} // namespace platform
