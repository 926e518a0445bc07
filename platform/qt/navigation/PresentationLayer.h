#pragma once

#include "platform/qt/overlays/ModalOverlay.h"

#include <QPointer>

namespace platform {

class ViewController;

// Covers the window while a screen is presented: the presented screen, full
// screen or as a page sheet with rounded top corners over a dimmed backdrop.
// The screens beneath stay in view but take no input. The presented screen
// slides up from the bottom edge as the layer's presence goes from 0 to 1.
class PresentationLayer : public ModalOverlay {
    Q_OBJECT
public:
    enum class Style { FullScreen, PageSheet };

    // heightFraction: the part of the window's height a page sheet takes.
    PresentationLayer(ViewController* presented, Style style, double heightFraction);

    ViewController* presented() const { return m_presented; }
    Style style() const { return m_style; }
    // Where the presented screen rests, in the layer's coordinates.
    QRect presentedRect() const;

    // Covers the window; when animated, the presented screen waits below the
    // bottom edge for slideIn.
    void open(QWidget* window, bool animated);
    // Slides the presented screen up into place over `ms` (no time with
    // animations off); done runs once it rests.
    void slideIn(int ms, std::function<void()> done);
    // Slides the presented screen out (when animated), then closes the layer
    // and runs done; the layer and the screen are deleted afterwards.
    void close(bool animated, int ms, std::function<void()> done);

protected:
    void presenceChanged() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placePresented();
    void updateMask();

    QPointer<ViewController> m_presented;
    Style m_style;
    double m_fraction;
};

} // namespace platform
