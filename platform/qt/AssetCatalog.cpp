#include "platform/qt/AssetCatalog.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

namespace platform {

namespace {
QString assetPath(const QString& rel)
{
    return QString::fromStdString((Bundle::main().resourcePath() / "Assets").string()) + '/' + rel;
}
bool safeName(const QString& name)
{
    return !name.isEmpty() && !name.contains('/') && !name.contains("..");
}
// Draws a vector image at whatever size it is asked for, straight from its
// document; no icon-engine plugin has to be found and loaded at start-up.
class VectorIconEngine final : public QIconEngine {
public:
    explicit VectorIconEngine(QString path) : m_path(std::move(path)) {}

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

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, qApp ? qApp->devicePixelRatio() : 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const QString key =
            QStringLiteral("%1x%2@%3/%4").arg(size.width()).arg(size.height()).arg(scale).arg(int(mode));
        if (auto it = m_cache.constFind(key); it != m_cache.cend())
            return *it;
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            paint(&p, QRect(QPoint(0, 0), pm.size()), mode, state);
        }
        pm.setDevicePixelRatio(scale);
        m_cache.insert(key, pm);
        return pm;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new VectorIconEngine(m_path); }
    QString key() const override { return QStringLiteral("tarvolen.vector"); }

private:
    QString m_path;
    std::shared_ptr<QSvgRenderer> m_renderer;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

AssetCatalog& AssetCatalog::shared()
{
    static AssetCatalog catalog;
    return catalog;
}

AssetCatalog::AssetCatalog()
{
    QFile file(assetPath("Colors.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        Console::log("Asset catalogue: no colour table at " + file.fileName().toStdString());
        return;
    }
    const auto doc = QJsonDocument::fromJson(file.readAll());
    const auto colors = doc.object();
    for (auto it = colors.begin(); it != colors.end(); ++it) {
        QColor c = QColor::fromString(it.value().toString());
        if (c.isValid())
            m_colors[it.key()] = c;
    }
}

std::optional<QColor> AssetCatalog::colorNamed(const QString& name) const
{
    auto it = m_colors.find(name);
    if (it == m_colors.end())
        return std::nullopt;
    return it->second;
}

QIcon AssetCatalog::imageNamed(const QString& name) const
{
    if (!safeName(name))
        return {};
    if (const QString svg = assetPath("Images/" + name + ".svg"); QFile::exists(svg))
        return QIcon(new VectorIconEngine(svg));
    if (const QString png = assetPath("Images/" + name + ".png"); QFile::exists(png))
        return QIcon(png);
    return {};
}

} // namespace platform
