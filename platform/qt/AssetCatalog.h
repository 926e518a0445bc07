#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <map>
#include <optional>

namespace platform {

// The asset catalogue: named colours (Assets/Colors.json) and images by name
// (Assets/Images/<name>.svg or .png) in the application's resource folder. The
// currencies' flags are images of the catalogue too: Assets/Flags.json maps
// each flag's name to an SVG file of a flag folder installed on the system.
class AssetCatalog {
public:
    static AssetCatalog& shared();

    std::optional<QColor> colorNamed(const QString& name) const;
    // Every named colour, for the forms' colour names (StyleSheetColors).
    const std::map<QString, QColor>& colors() const { return m_colors; }
    // An empty icon when there is no image of that name. Every call for one
    // image gives the same icon, so a vector image is read once and drawn once
    // per size, however many views show it.
    QIcon imageNamed(const QString& name) const;

private:
    AssetCatalog();
    void loadFlags();
    QIcon vectorImage(const QString& path) const;
    std::map<QString, QColor> m_colors;
    // Flag names to their SVG files.
    std::map<QString, QString> m_flags;
    // Vector images made so far, by file.
    mutable std::map<QString, QIcon> m_vectorImages;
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

// The platform's own controls: the default tint, destructive actions and the
// greys and veils of alerts, bars, overlays and tables. Only the platform
// layer draws with these; the application's screens use the asset catalogue.
inline QColor systemBlue()
{
    return QColor(0, 122, 255);
}
inline QColor systemRed()
{
    return QColor(255, 59, 48);
}
// Disabled control titles.
inline QColor systemGray()
{
    return QColor(142, 142, 147);
}
// A selected table row.
inline QColor systemGray4()
{
    return QColor(209, 209, 214);
}
// The ground of alert and action-sheet cards.
inline QColor systemGray6()
{
    return QColor(242, 242, 242);
}
// Action-sheet titles and messages.
inline QColor secondaryLabel()
{
    return QColor(138, 138, 142);
}
// Hairlines inside alert cards.
inline QColor separator()
{
    return QColor(60, 60, 67, 70);
}
// Table row separators.
inline QColor opaqueSeparator()
{
    return QColor(198, 198, 200);
}
// The hairline under a navigation bar.
inline QColor barHairline()
{
    return QColor(0, 0, 0, 60);
}
// A held button's highlight.
inline QColor pressedHighlight()
{
    return QColor(0, 0, 0, 22);
}
// The slim scroll indicator.
inline QColor scrollIndicator()
{
    return QColor(0, 0, 0, 90);
}
// The veil behind presented screens and alerts, at full strength.
inline QColor dimmingBackdrop()
{
    return QColor(0, 0, 0, 102);
}
// The progress overlay's box.
inline QColor hudBackground()
{
    return QColor(28, 28, 30, 235);
}
} // namespace SystemColor

} // namespace platform
