#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The colours that several screens share, each one SharedColor over the asset
// catalogue: looked up once, on first use, and kept for the rest of the
// process; a colour the catalogue lacks stays absent and is not looked up again.
namespace SharedColors {
const std::optional<QColor>& textColorHome();
const std::optional<QColor>& bgColor();
} // namespace SharedColors

// Asks the asset catalogue for the colour of that name.
std::optional<QColor> namedColor(const QString& name);
