#pragma once

#include "tests/support/UiTest.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>

namespace uitest {

// The colours the tests paint with and look for.
inline const QColor kHost = QColor(200, 220, 240);
inline const QColor kBlack = QColor(0, 0, 0);
inline const QColor kWhite = QColor(255, 255, 255);
inline const QColor kRed = QColor(255, 0, 0);
inline const QColor kBlue = QColor(0, 0, 255);
inline const QColor kGreen = QColor(0, 255, 0);

inline std::string describe(const QColor& c)
{
    return c.name(QColor::HexArgb).toStdString();
}

inline bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A window of one plain colour with the view under test placed in it; what a
// user sees is read back from a grab of the whole window.
class PixelTest : public testsupport::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(300, 300);
        host->setAutoFillBackground(true);
        QPalette p = host->palette();
        p.setColor(QPalette::Window, kHost);
        host->setPalette(p);
    }
    void TearDown() override
    {
        host.reset();
        UiTest::TearDown();
    }

    template <typename View> View* place(const QRect& frame)
    {
        auto* view = new View(host.get());
        view->setGeometry(frame);
        return view;
    }

    QImage render(const QString& state = {})
    {
        if (!host->isVisible())
            host->show();
        // Twice: views that look at what lies beneath them draw again once they have.
        processEvents();
        processEvents();
        if (!state.isEmpty())
            screenshot(host.get(), state);
        return host->grab().toImage();
    }

    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    std::unique_ptr<QWidget> host;
};

} // namespace uitest

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                                                 \
    EXPECT_TRUE(uitest::near((actual), (expected), (tolerance)))                                                       \
        << "got " << uitest::describe(actual) << ", expected " << uitest::describe(expected)
