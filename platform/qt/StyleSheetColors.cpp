#include "platform/qt/StyleSheetColors.h"

#include "platform/qt/AssetCatalog.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

bool startsName(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool continuesName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

bool isStyled(const QWidget& widget)
{
    if (widget.testAttribute(Qt::WA_WState_Polished))
        return true;
    const QList<QWidget*> inside = widget.findChildren<QWidget*>();
    return std::any_of(inside.cbegin(), inside.cend(),
                       [](const QWidget* child) { return child->testAttribute(Qt::WA_WState_Polished); });
}

QString colorText(const QColor& color)
{
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

} // namespace

QString StyleSheetColors::resolved(const QString& styleSheet, const Lookup& lookup)
{
    // A sheet without braces is one block of declarations for the widget itself.
    const bool blocks = styleSheet.contains(QLatin1Char('{'));
    bool inBlock = !blocks;
    bool inValue = false;
    QString out;
    out.reserve(styleSheet.size());
    for (qsizetype i = 0; i < styleSheet.size();) {
        const QChar c = styleSheet.at(i);
        // A name starts a word: the unit of "12px" or the digits of "#ffffff" are none.
        const bool wordStart =
            i == 0 || !(continuesName(styleSheet.at(i - 1)) || styleSheet.at(i - 1) == QLatin1Char('#') ||
                        styleSheet.at(i - 1) == QLatin1Char('.'));
        if (inValue && wordStart && startsName(c)) {
            qsizetype end = i + 1;
            while (end < styleSheet.size() && continuesName(styleSheet.at(end)))
                ++end;
            const QString word = styleSheet.mid(i, end - i);
            // A word followed by "(" is a function such as rgba() or palette().
            const bool function = end < styleSheet.size() && styleSheet.at(end) == QLatin1Char('(');
            const auto color = function ? std::nullopt : lookup(word);
            out += color ? colorText(*color) : word;
            i = end;
            continue;
        }
        if (c == QLatin1Char('{')) {
            inBlock = true;
            inValue = false;
        } else if (c == QLatin1Char('}')) {
            inBlock = !blocks;
            inValue = false;
        } else if (c == QLatin1Char(':') && inBlock) {
            inValue = true;
        } else if (c == QLatin1Char(';')) {
            inValue = false;
        }
        out += c;
        ++i;
    }
    return out;
}

QString StyleSheetColors::resolved(const QString& styleSheet)
{
    const auto& colors = AssetCatalog::shared().colors();
    return resolved(styleSheet, [&colors](const QString& name) -> std::optional<QColor> {
        if (auto it = colors.find(name); it != colors.end())
            return it->second;
        return std::nullopt;
    });
}

void StyleSheetColors::resolve(QWidget& root)
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        const QString sheet = widget->styleSheet();
        if (sheet.isEmpty())
            continue;
        const QString colored = resolved(sheet);
        if (colored == sheet)
            continue;
        // Building the form may already have parsed the sheet with its names
        // (a size hint asks for the style). A changed sheet drops what was
        // parsed only when the widget or one inside it has been styled, so a
        // styled probe stands inside it for the change.
        if (isStyled(*widget)) {
            widget->setStyleSheet(colored);
        } else {
            QWidget probe(widget);
            probe.ensurePolished();
            widget->setStyleSheet(colored);
        }
    }
}

} // namespace platform
