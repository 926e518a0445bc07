#include "app/SharedColors.h"

#include "platform/qt/AssetCatalog.h"

#include <mutex>

std::optional<QColor> namedColor(const QString& name)
{
    return platform::AssetCatalog::shared().colorNamed(name);
}

namespace SharedColors {

const std::optional<QColor>& textColorHome()
{
    static std::once_flag once;
    static std::optional<QColor> color;
    std::call_once(once, [] { color = namedColor(QStringLiteral("textColorHome")); });
    return color;
}

const std::optional<QColor>& bgColor()
{
    static std::once_flag once;
    static std::optional<QColor> color;
    std::call_once(once, [] { color = namedColor(QStringLiteral("bgColor")); });
    return color;
}

} // namespace SharedColors
