#pragma once

#include <QPushButton>

// The keypad key and the designable button of the interface file. Its look
// (colours, corners, border) is set by name from the interface file; keys
// never take the keyboard focus, so typing goes to the screen's own fields.
class UIButtonX : public QPushButton {
    Q_OBJECT
public:
    explicit UIButtonX(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
