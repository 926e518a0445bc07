/*
 * Gives an empty widget that ignores the mouse a fixed height equal to a changeable constant.
 */
#include "platform/qt/views/LayoutConstraint.h"

#include <cmath>

namespace platform {

LayoutConstraint::LayoutConstraint(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setFixedHeight(0);
}

void LayoutConstraint::setConstant(double constant)
{
    m_constant = constant;
    // The height is rounded to the nearest pixel and never goes below zero, while constant()
    // returns the unrounded value.
    setFixedHeight(std::max(0, static_cast<int>(std::lround(constant))));
}

} // namespace platform
