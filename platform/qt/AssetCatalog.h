#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <map>
#include <optional>

namespace platform {

// The asset catalogue: named colours (Assets/Colors.json) and images by name
// (Assets/Images/<name>.svg or .png) in the application's resource folder.
class AssetCatalog {
public:
    static AssetCatalog& shared();

    std::optional<QColor> colorNamed(const QString& name) const;
    // Every named colour, for the forms' colour names (StyleSheetColors).
    const std::map<QString, QColor>& colors() const { return m_colors; }
    // An empty icon when there is no image of that name.
    QIcon imageNamed(const QString& name) const;

private:
    AssetCatalog();
    std::map<QString, QColor> m_colors;
};

// The platform's fixed system colours.
namespace SystemColor {
inline QColor darkText()
{
    return QColor(0, 0, 0);
}
inline QColor gray()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
}
inline QColor lightGray()
{
    return QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
}
// A layer's border and shadow colour until one is set.
inline QColor black()
{
    return QColor(0, 0, 0);
}
inline QColor white()
{
    return QColor(255, 255, 255);
}
inline QColor red()
{
    return QColor(255, 0, 0);
}
} // namespace SystemColor

} // namespace platform
