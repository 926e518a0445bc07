#pragma once

#include <QWidget>

namespace platform {

// A vertical distance in a form's layout whose constant a screen can change:
// an invisible strut whose height is the constant, in points.
class LayoutConstraint : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double constant READ constant WRITE setConstant)
public:
    explicit LayoutConstraint(QWidget* parent = nullptr);

    double constant() const { return m_constant; }
    void setConstant(double constant);

private:
    double m_constant = 0;
};

} // namespace platform
