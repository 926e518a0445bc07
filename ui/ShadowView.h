#pragma once

#include "ui/ViewLayer.h"

#include <QWidget>

// A plain, clear view whose layer casts a shadow: the companion a designable
// button places beneath itself in its superview, so the shadow shows outside
// the button while the button itself clips to its bounds. It paints nothing of
// its own and lets every touch through to what lies beneath.
class ShadowView : public QWidget {
    Q_OBJECT
public:
    explicit ShadowView(QWidget* parent = nullptr);

    ui::ViewLayer& layer() { return m_layer; }
    const ui::ViewLayer& layer() const { return m_layer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ViewLayer m_layer{this};
};
