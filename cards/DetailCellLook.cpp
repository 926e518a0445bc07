#include "cards/DetailCellLook.h"

#include "app/SharedColors.h"
#include "platform/qt/AssetCatalog.h"
#include "ui/UIViewX.h"

#include <QFontDatabase>
#include <QPalette>
#include <QPixmapCache>
#include <QWidget>

namespace DetailCellLook {

namespace {

QFont sized(QFont font, int pixels, QFont::Weight weight)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    // Card details are Latin letters, digits and punctuation, which need no
    // shaping engine: measuring them skips it, and measuring the labels of a
    // dozen rows is most of the time a result screen takes to appear.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace

QFont titleFont()
{
    return sized(QFont(), 13, QFont::Medium);
}

QFont detailFont()
{
    return sized(QFont(), 17, QFont::DemiBold);
}

QFont numberFont()
{
    return sized(QFontDatabase::systemFont(QFontDatabase::FixedFont), 22, QFont::Bold);
}

QFont cardCaptionFont()
{
    QFont caption = sized(QFont(), 12, QFont::Medium);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    return caption;
}

QColor color(const QString& name, const QColor& fallback)
{
    return namedColor(name).value_or(fallback);
}

void setTextColor(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

void applyTile(UIViewX& tile)
{
    const QPalette& palette = tile.palette();
    tile.setBackgroundColor(color(QStringLiteral("surfaceColor"), palette.color(QPalette::Base)));
    tile.setBorderColor(color(QStringLiteral("separatorColor"), palette.color(QPalette::Mid)));
}

QPixmap imagePixmap(const QString& name, QSize size)
{
    const QString key = QStringLiteral("tarvolen.detail/%1/%2x%3").arg(name).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = platform::AssetCatalog::shared().imageNamed(name).pixmap(size);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace DetailCellLook
