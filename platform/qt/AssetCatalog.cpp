/*
 * Serves named colours and images from the application's Assets folder through one catalogue built
 * on first use. The constructor reads the flag table and the colour table. imageNamed resolves a
 * name to an SVG, then a PNG, then a flag file. Each vector file gets one icon, kept in
 * m_vectorImages. That icon's VectorIconEngine parses the SVG at its first paint and keeps each
 * drawn size in the application's pixmap cache.
 */
#include "platform/qt/AssetCatalog.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace platform {

namespace {
// Joins "<resources>/Assets/" with rel; rel is not checked here.
QString assetPath(const QString& rel)
{
    return QString::fromStdString((Bundle::main().resourcePath() / "Assets").string()) + '/' + rel;
}
// Rejects an empty name, any slash and any "..", so a name cannot leave its folder. For example
// "usd" passes, while "a/b" and "..x" fail.
bool safeName(const QString& name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains("..");
}
// Draws a vector image at whatever size it is asked for, straight from its
// document; no icon-engine plugin has to be found and loaded at start-up.
class VectorIconEngine final : public QIconEngine {
public:
    explicit VectorIconEngine(QString path) : m_path(std::move(path)) {}

    // The renderer is made on first paint, so an icon that is never drawn never reads its file.
    // The image keeps its aspect ratio and is centred: a 100x50 document in a 40x40 rect is drawn
    // 40x20 at y + 10.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        if (!m_renderer)
            m_renderer = std::make_shared<QSvgRenderer>(m_path);
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.35);
        QSizeF size = m_renderer->defaultSize();
        size.scale(rect.size(), Qt::KeepAspectRatio);
        const QRectF target(rect.x() + (rect.width() - size.width()) / 2,
                            rect.y() + (rect.height() - size.height()) / 2, size.width(), size.height());
        m_renderer->render(painter, target);
        painter->restore();
    }

    // Without a scale, size is drawn at scale 1.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels already: QIcon multiplies the size it is
    // asked for by the scale before it calls here. Drawn images are kept in
    // the application's pixmap cache by file, size, scale and mode, so every
    // icon of one image shares them.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // paint ignores the icon state, so the state is not part of the key and both states share
        // one pixmap.
        const QString key = QStringLiteral("tarvolen.vector/%1/%2x%3@%4/%5")
                                .arg(m_path)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm))
            return pm;
        pm = QPixmap(size);
        // Transparent ground, so the bands left by aspect-ratio centring show what lies behind the
        // icon.
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        // The ratio is set after drawing, so painting used every device pixel; the pixmap then
        // reports size / scale as its logical size.
        pm.setDevicePixelRatio(scale);
        QPixmapCache::insert(key, pm);
        return pm;
    }

    // A vector image can be drawn at any size, so the requested size is always the actual one.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copy shares only the path and parses the file again on its own first paint.
    QIconEngine* clone() const override { return new VectorIconEngine(m_path); }
    QString key() const override { return QStringLiteral("tarvolen.vector"); }

private:
    QString m_path;
    std::shared_ptr<QSvgRenderer> m_renderer;
};

} // namespace

AssetCatalog& AssetCatalog::shared()
{
    // Function-local static: the constructor runs once, on the first call.
    static AssetCatalog catalog;
    return catalog;
}

AssetCatalog::AssetCatalog()
{
    // Flags are read first, so a missing colour file, which returns early, still leaves the flags
    // loaded.
    loadFlags();
    QFile file(assetPath("Colors.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        Console::log("Asset catalogue: no colour table at " + file.fileName().toStdString());
        return;
    }
    const auto doc = QJsonDocument::fromJson(file.readAll());
    const auto colors = doc.object();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        // Entries whose string is not a valid colour are skipped without a log.
        QColor c = QColor::fromString(it.value().toString());
        if (c.isValid())
            m_colors[it.key()] = c;
    }
}

void AssetCatalog::loadFlags()
{
    QFile file(assetPath("Flags.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    // Only the image's key and file name pass through safeName; the folder value is taken as
    // written.
    const QString folder = table.value("folder").toString();
    const QJsonObject images = table.value("images").toObject();
    for (auto it = images.begin(); it != images.end(); ++it) {
        const QString fileName = it.value().toString();
        if (safeName(it.key()) && safeName(fileName))
            m_flags[it.key()] = folder + '/' + fileName;
    }
}

std::optional<QColor> AssetCatalog::colorNamed(const QString& name) const
{
    auto it = m_colors.find(name);
    if (it == m_colors.end())
        return std::nullopt;
    return it->second;
}

QIcon AssetCatalog::vectorImage(const QString& path) const
{
    // The map is mutable so this const lookup can add to it. Later calls for a path return a copy
    // of the same QIcon, which shares its engine.
    auto it = m_vectorImages.find(path);
    if (it == m_vectorImages.end())
        it = m_vectorImages.emplace(path, QIcon(new VectorIconEngine(path))).first;
    return it->second;
}

// Lookup order decides the result: an image file named like a flag hides that flag. Flags count
// only when their file exists. PNG icons are not cached, so each call makes a new QIcon.
QIcon AssetCatalog::imageNamed(const QString& name) const
{
    if (!safeName(name))
        return {};
    if (const QString svg = assetPath("Images/" + name + ".svg"); QFile::exists(svg))
        return vectorImage(svg);
    if (const QString png = assetPath("Images/" + name + ".png"); QFile::exists(png))
        return QIcon(png);
    if (auto flag = m_flags.find(name); flag != m_flags.end() && QFile::exists(flag->second))
        return vectorImage(flag->second);
    return {};
}

} // namespace platform
