#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Forms name their colours: a style sheet value may be the name of a colour
// of the asset catalogue ("color: textColorHome;"), which is written in place
// of the name once the form exists. No form holds a colour of its own.
namespace StyleSheetColors {

using Lookup = std::function<std::optional<QColor>(const QString& name)>;

// The style sheet with every colour name that stands in a declaration's value
// replaced by its colour. Selectors, property names and words that are no
// colour name stay as they are; a name the lookup does not know is left too.
QString resolved(const QString& styleSheet, const Lookup& lookup);

// The same against the asset catalogue, for sheets that code writes.
QString resolved(const QString& styleSheet);

// Resolves the style sheets of `root` and of every widget inside it against
// the asset catalogue, once the form is set up and before it is shown.
// Sheets without a colour name are not touched.
void resolve(QWidget& root);

} // namespace StyleSheetColors

} // namespace platform
