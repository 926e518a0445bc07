#include "ui/ShadowView.h"

ShadowView::ShadowView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ShadowView::paintEvent(QPaintEvent*)
{
    // Background clear: only the layer's shadow, drawn by its effect, shows.
}
