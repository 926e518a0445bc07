#pragma once

#include <QString>

#include <functional>

namespace platform {

// One choice of an alert or action sheet. The handler runs once, after the
// alert has closed; an empty handler only closes it.
struct AlertAction {
    enum class Style { Default, Cancel, Destructive };

    QString title;
    Style style = Style::Default;
    std::function<void()> handler;
};

} // namespace platform
