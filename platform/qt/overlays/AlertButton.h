#pragma once

#include <QAbstractButton>

namespace platform {

// The button of one alert action: its title on a clear ground, in the colour
// the card gives it. The card behind paints the pressed highlight, so it can
// follow the card's rounded corners.
class AlertButton : public QAbstractButton {
    Q_OBJECT
public:
    AlertButton(const QString& title, const QFont& font, QWidget* parent = nullptr);

    void setTitleColor(const QColor& color);
    QColor titleColor() const;
    // Draws a focus mark while the button has keyboard focus.
    void setShowsFocus(bool shows);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showsFocus = false;
};

} // namespace platform
