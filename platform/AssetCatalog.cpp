/*
 * Looks up named colours and images in the bundle's Assets folder. The colour table is read once
 * from Assets/Colors.json, when shared() is first called. Images are files under Assets/Images,
 * and an SVG file is preferred over a PNG file.
 */
#include "platform/AssetCatalog.h"

#include "platform/Bundle.h"
#include "platform/Console.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace platform {

namespace {
QString assetPath(const QString& rel)
{
    return QString::fromStdString((Bundle::main().resourcePath() / "Assets").string()) + '/' + rel;
}
bool safeName(const QString& name)
{
    // This check rejects an empty name, and any name with '/' or "..", so that a lookup stays
    // inside Images.
    return !name.isEmpty() && !name.contains('/') && !name.contains("..");
}
} // namespace

AssetCatalog& AssetCatalog::shared()
{
    static AssetCatalog catalog;
    return catalog;
}

AssetCatalog::AssetCatalog()
{
    QFile file(assetPath("Colors.json"));
    // A missing or unreadable file leaves the table empty, and then every colorNamed call returns
    // nothing.
    if (!file.open(QIODevice::ReadOnly)) {
        Console::log("Asset catalogue: no colour table at " + file.fileName().toStdString());
        return;
    }
    const auto doc = QJsonDocument::fromJson(file.readAll());
    const auto colors = doc.object();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        // A value that is not a string becomes an empty string, which gives an invalid colour, so
        // the entry is skipped like any unparsable one.
        QColor c = QColor::fromString(it.value().toString());
        if (c.isValid())
            m_colors[it.key()] = c;
    }
}

std::optional<QColor> AssetCatalog::colorNamed(const QString& name)
{
    // The lookup is counted before the search, so misses are counted too.
    ++m_lookups[name];
    auto it = m_colors.find(name);
    if (it == m_colors.end())
        return std::nullopt;
    return it->second;
}

int AssetCatalog::colorLookupCount(const QString& name) const
{
    auto it = m_lookups.find(name);
    return it == m_lookups.end() ? 0 : it->second;
}

bool AssetCatalog::hasImageNamed(const QString& name) const
{
    return safeName(name) &&
           (QFile::exists(assetPath("Images/" + name + ".svg")) || QFile::exists(assetPath("Images/" + name + ".png")));
}

QIcon AssetCatalog::imageNamed(const QString& name) const
{
    if (!safeName(name))
        return {};
    // The loop tries ".svg" first, so when both files exist the SVG one is used.
    for (const char* ext : {".svg", ".png"}) {
        const QString path = assetPath("Images/" + name + ext);
        if (QFile::exists(path))
            return QIcon(path);
    }
    return {};
}

} // namespace platform
