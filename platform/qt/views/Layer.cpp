/*
 * Stores each layer setting as a dynamic property on the widget and rebuilds the widget's whole
 * style sheet from these properties after every change, so settings made in any order combine. The
 * first rebuild saves the widget's existing sheet in its own property. Every later rebuild starts
 * from that saved sheet, so earlier layer rules do not pile up. fontWithName stands apart from the
 * layer: it maps a PostScript-style name to a family and a bold flag.
 */
#include "platform/qt/views/Layer.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr const char* kRadius = "_layerCornerRadius";
constexpr const char* kBackground = "_layerBackground";
constexpr const char* kForeground = "_layerForeground";
constexpr const char* kBorderWidth = "_layerBorderWidth";
constexpr const char* kBorderColor = "_layerBorderColor";
constexpr const char* kBaseSheet = "_layerBaseSheet";

void restyle(QWidget* w)
{
    QString sheet;
    const QVariant bg = w->property(kBackground);
    const QVariant fg = w->property(kForeground);
    const QVariant radius = w->property(kRadius);
    const QVariant bw = w->property(kBorderWidth);
    // HexArgb keeps the alpha channel, so a translucent colour stays translucent in the sheet.
    if (bg.isValid())
        sheet += QStringLiteral("background-color: %1;").arg(bg.value<QColor>().name(QColor::HexArgb));
    if (fg.isValid())
        sheet += QStringLiteral("color: %1;").arg(fg.value<QColor>().name(QColor::HexArgb));
    if (radius.isValid())
        sheet += QStringLiteral("border-radius: %1px;").arg(radius.toDouble());
    // A border is written only for a positive width; otherwise, when a radius or a background is
    // set, the border is switched off explicitly.
    if (bw.isValid() && bw.toDouble() > 0)
        sheet += QStringLiteral("border: %1px solid %2;")
                     .arg(bw.toDouble())
                     .arg(w->property(kBorderColor).value<QColor>().name(QColor::HexArgb));
    else if (radius.isValid() || bg.isValid())
        sheet += QStringLiteral("border: none;");
    // The form's own style stays; the layer's values come after it and win.
    QVariant base = w->property(kBaseSheet);
    if (!base.isValid()) {
        base = w->styleSheet();
        w->setProperty(kBaseSheet, base);
    }
    const QString baseSheet = base.toString().trimmed();
    // A base that contains a brace holds selector rules, so the layer's declarations go into their
    // own rule keyed by objectName; a plain list of declarations is extended instead, with a
    // semicolon added if one is missing. For example, base "color: red" plus a radius of 4 gives
    // "color: red;border-radius: 4px;border: none;".
    if (baseSheet.contains('{'))
        w->setStyleSheet(baseSheet + QStringLiteral("\n#%1 { %2 }").arg(w->objectName(), sheet));
    else if (!baseSheet.isEmpty())
        w->setStyleSheet(baseSheet + (baseSheet.endsWith(';') ? QString() : QStringLiteral(";")) + sheet);
    else
        w->setStyleSheet(sheet);
}
} // namespace

void Layer::setCornerRadius(QWidget* widget, double radius)
{
    if (!widget)
        return;
    widget->setProperty(kRadius, radius);
    restyle(widget);
}

double Layer::cornerRadius(const QWidget* widget)
{
    return widget ? widget->property(kRadius).toDouble() : 0.0;
}

void Layer::setBackgroundColor(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    // An invalid colour removes the property, so the next rebuild leaves the background out.
    widget->setProperty(kBackground, color.isValid() ? QVariant(color) : QVariant());
    restyle(widget);
}

QColor Layer::backgroundColor(const QWidget* widget)
{
    return widget ? widget->property(kBackground).value<QColor>() : QColor();
}

void Layer::setBorder(QWidget* widget, double width, const QColor& color)
{
    if (!widget)
        return;
    widget->setProperty(kBorderWidth, width);
    widget->setProperty(kBorderColor, color);
    restyle(widget);
}

void Layer::setForegroundColor(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    widget->setProperty(kForeground, color.isValid() ? QVariant(color) : QVariant());
    restyle(widget);
}

QColor Layer::foregroundColor(const QWidget* widget)
{
    return widget ? widget->property(kForeground).value<QColor>() : QColor();
}

QFont fontWithName(const QString& postScriptName, double size)
{
    QString family = postScriptName;
    bool bold = false;
    // "MT" is chopped before "-Bold", so "Arial-BoldMT" becomes family "Arial" with bold set.
    if (family.endsWith(QLatin1String("MT")))
        family.chop(2);
    if (family.endsWith(QLatin1String("-Bold"))) {
        family.chop(5);
        bold = true;
    }
    QFont font(family);
    // Rounds half up to whole pixels with a floor of one; for example, 13.5 gives 14 and 0.2 gives
    // 1.
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setBold(bold);
    return font;
}

} // namespace platform
