/*
 * Backs each shared colour with a function-local static SharedColor over the asset catalogue. The
 * first call constructs it and looks up the colour; later calls return the same kept reference.
 */
#include "app/SharedColors.h"

#include "app/SharedColor.h"
#include "platform/qt/AssetCatalog.h"

std::optional<QColor> namedColor(const QString& name)
{
    return platform::AssetCatalog::shared().colorNamed(name);
}

namespace SharedColors {

const std::optional<QColor>& textColorHome()
{
    static const SharedColor color(QStringLiteral("textColorHome"), namedColor);
    return color.value();
}

const std::optional<QColor>& bgColor()
{
    static const SharedColor color(QStringLiteral("bgColor"), namedColor);
    return color.value();
}

} // namespace SharedColors
