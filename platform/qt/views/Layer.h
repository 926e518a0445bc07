#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace platform {

// What a phone view's layer and colour setters do, on a widget: corner radius,
// background, border, title and text colours. The values are kept on the
// widget and turned into its style sheet, so each setter can be called in any
// order and read back.
namespace Layer {
void setCornerRadius(QWidget* widget, double radius);
double cornerRadius(const QWidget* widget);
void setBackgroundColor(QWidget* widget, const QColor& color);
QColor backgroundColor(const QWidget* widget);
void setBorder(QWidget* widget, double width, const QColor& color);
// Title colour of a button, text colour of a label or a field.
void setForegroundColor(QWidget* widget, const QColor& color);
QColor foregroundColor(const QWidget* widget);
} // namespace Layer

// Fonts by their PostScript names ("ArialMT", "Arial-BoldMT"), sized in points
// of the phone screen (one point is one pixel of the window).
QFont fontWithName(const QString& postScriptName, double size);

} // namespace platform
