#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;
class UIViewX;

// The look the result screen's rows share, set once when a cell is made:
// fonts and text colours go straight onto the widgets, with no style sheet,
// since a row's sheet is parsed and polished again for every cell made, and a
// result screen makes a dozen of them while the user waits for it.
namespace DetailCellLook {

// Small caption over a value: "Card Brand", "Valid".
QFont titleFont();
// The value itself.
QFont detailFont();
// The card number and its mask on the header's card face.
QFont numberFont();
// The caption printed on the card face.
QFont cardCaptionFont();

// The colour of the asset catalogue with that name, or `fallback` if it has none.
QColor color(const QString& name, const QColor& fallback);
// Writes the text colour of a label (or of any widget that draws text in its foreground).
void setTextColor(QWidget& widget, const QColor& color);

// A value's rounded tile: the surface colour with a hairline border.
void applyTile(UIViewX& tile);

// An image of the asset catalogue drawn at `size`, drawn once per name and
// size for the whole application rather than once per cell.
QPixmap imagePixmap(const QString& name, QSize size);

} // namespace DetailCellLook
