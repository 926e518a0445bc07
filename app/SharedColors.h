#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The colours that several screens share. Each is looked up in the asset
// catalogue once, on first use, and kept for the rest of the process; a colour
// the catalogue lacks stays absent and is not looked up again.
namespace SharedColors {
const std::optional<QColor>& textColorHome();
const std::optional<QColor>& bgColor();
} // namespace SharedColors

// Asks the asset catalogue for the colour of that name.
std::optional<QColor> namedColor(const QString& name);
