/*
 * Pixel and property tests for UIViewX, UIVisualEffectViewX, UIViewXRadialGradient and
 * UIViewAnchorPoint. Each test places a view in the host window, applies settings, renders, and
 * checks colours at window points or the layer values the settings wrote. UIViewXPaint runs a
 * table of settings lambdas against a blue view at kFrame, with Probe giving each point, expected
 * colour and tolerance. Filled, stripes and PaintCounter supply content inside or under views and
 * count paint events. Several expectations show which of two defaults holds: the layer's own
 * values or the setting's read-back defaults.
 */
#include "ui/UIViewAnchorPoint.h"
#include "ui/UIViewX.h"
#include "ui/UIViewXRadialGradient.h"
#include "ui/UIVisualEffectViewX.h"

#include "tests/ui/PixelTest.h"

#include <QEvent>
#include <QPainter>

#include <functional>
#include <vector>

using namespace uitest;

namespace {

// A point of the window and the colour a user sees there.
struct Probe {
    QPoint point;
    QColor color;
    // Passed to EXPECT_COLOR_NEAR; cases lower it to 6 for gradient midpoints or raise it to 40
    // where shadow edges blend.
    int tolerance = 8;
};

// In window coordinates the view spans x 50..249 and y 50..149, so probes such as (49, 100) or
// (150, 160) fall just outside it.
const QRect kFrame(50, 50, 200, 100);

// ---------------------------------------------------------------- UIViewX

struct ViewXCase {
    const char* name;
    std::function<void(UIViewX&)> settings;
    std::vector<Probe> probes;
};

class UIViewXPaint : public PixelTest, public ::testing::WithParamInterface<ViewXCase> {};

// Blue goes on before the case's settings, so gradients, borders and shadows are judged against
// it.
TEST_P(UIViewXPaint, ShowsWhatTheSettingsAsk)
{
    auto* view = place<UIViewX>(kFrame);
    view->setBackgroundColor(kBlue);
    GetParam().settings(*view);
    const QImage image = render(QString::fromLatin1(GetParam().name));
    for (const Probe& p : GetParam().probes) {
        SCOPED_TRACE(testing::Message() << "at " << p.point.x() << "," << p.point.y());
        EXPECT_COLOR_NEAR(at(image, p.point.x(), p.point.y()), p.color, p.tolerance);
    }
}

// With only the second colour written, the first reads back white: a vertical white-to-black
// gradient gives white at y 50, black at y 149 and grey 128 midway. Setting only the direction
// makes both stops white, covering the blue.
INSTANTIATE_TEST_SUITE_P(
    Settings, UIViewXPaint,
    ::testing::Values(
        // No settings: no gradient over the background, no border, square corners, no shadow.
        ViewXCase{
            "none", [](UIViewX&) {}, {{{51, 51}, kBlue}, {{248, 148}, kBlue}, {{150, 160}, kHost}, {{49, 100}, kHost}}},
        ViewXCase{"secondColorBlack",
                  [](UIViewX& v) { v.setSecondColor(kBlack); },
                  {{{150, 50}, kWhite, 6}, {{150, 149}, kBlack, 6}, {{150, 100}, QColor(128, 128, 128), 6}}},
        ViewXCase{"horizontalAfterSecondColor",
                  [](UIViewX& v) {
                      // Direction is written after the colour: white at x 50, black at x 249, grey
                      // at the midpoint.
                      v.setSecondColor(kBlack);
                      v.setHorizontalGradient(true);
                  },
                  {{{50, 100}, kWhite, 6}, {{249, 100}, kBlack, 6}, {{150, 60}, QColor(128, 128, 128), 6}}},
        ViewXCase{"firstColorOnly",
                  [](UIViewX& v) { v.setFirstColor(kRed); },
                  {{{150, 50}, kRed, 6}, {{150, 149}, kWhite, 6}}},
        ViewXCase{"horizontalOnlyIsWhite",
                  [](UIViewX& v) { v.setHorizontalGradient(true); },
                  {{{51, 100}, kWhite}, {{248, 100}, kWhite}}},
        ViewXCase{"border",
                  [](UIViewX& v) {
                      // A width of 4 from the view's left edge at x 50 covers x 50..53, so 51 and
                      // 53 are red and 56 is blue; y 147 near the bottom is red too.
                      v.setBorderColor(kRed);
                      v.setBorderWidth(4);
                  },
                  {{{51, 100}, kRed}, {{53, 100}, kRed}, {{56, 100}, kBlue}, {{150, 147}, kRed}}},
        // The setting's default colour was never written: the layer's own (black) shows.
        ViewXCase{
            "borderWidthOnly", [](UIViewX& v) { v.setBorderWidth(6); }, {{{51, 100}, kBlack}, {{58, 100}, kBlue}}},
        ViewXCase{"cornerRadius",
                  [](UIViewX& v) { v.setCornerRadius(20); },
                  {{{51, 51}, kHost}, {{248, 148}, kHost}, {{60, 100}, kBlue}, {{150, 51}, kBlue}}},
        ViewXCase{"shadowBelow",
                  [](UIViewX& v) {
                      // Radius 0 gives a hard edge; offset 10 puts the shadow's visible band at y
                      // 150..159, so 155 is black, 162 and 45 show the host, and the view itself
                      // stays blue.
                      v.setShadowColor(kBlack);
                      v.setShadowRadius(0);
                      v.setShadowOffsetY(10);
                      v.setShadowOpacity(1);
                  },
                  {{{150, 155}, kBlack}, {{150, 162}, kHost}, {{150, 45}, kHost}, {{150, 100}, kBlue}}},
        ViewXCase{"shadowHalfOpacity",
                  [](UIViewX& v) {
                      // Half opacity blends the black shadow with the host colour beneath it,
                      // within tolerance 4.
                      v.setShadowColor(kBlack);
                      v.setShadowRadius(0);
                      v.setShadowOffsetY(10);
                      v.setShadowOpacity(0.5);
                  },
                  {{{150, 155}, QColor(100, 110, 120), 4}}},
        ViewXCase{"shadowWithoutOpacity",
                  [](UIViewX& v) {
                      // Opacity is never written and stays at the layer's 0, so no shadow shows
                      // despite the colour and offset.
                      v.setShadowColor(kBlack);
                      v.setShadowOffsetY(10);
                  },
                  {{{150, 155}, kHost}}},
        // The shadow colour setting was never written: the layer's own (black) shows.
        ViewXCase{"shadowOpacityOnly",
                  [](UIViewX& v) {
                      // The wider tolerance of 40 allows for the layer's default shadow blur at
                      // the sampled point.
                      v.setShadowOffsetY(10);
                      v.setShadowOpacity(1);
                  },
                  {{{150, 155}, kBlack, 40}, {{150, 100}, kBlue}}}),
    [](const auto& info) { return std::string(info.param.name); });

class UIViewXTest : public PixelTest {};

// A bare UIViewX leaves its layer untouched: no colours, zero border, radius and opacity, shadow
// offset (0, -3), and no graphics effect. Meanwhile the getters report white, white and
// transparent, which is why borderWidthOnly paints black rather than transparent.
TEST_F(UIViewXTest, CreationLeavesTheLayerAsThePlatformMakesIt)
{
    UIViewX view;
    EXPECT_TRUE(view.layer().colors().isEmpty());
    EXPECT_EQ(view.layer().borderWidth(), 0);
    EXPECT_EQ(view.layer().cornerRadius(), 0);
    EXPECT_EQ(view.layer().shadowOpacity(), 0);
    EXPECT_EQ(view.layer().shadowOffset(), QSizeF(0, -3));
    EXPECT_EQ(view.graphicsEffect(), nullptr);
    // The settings read back their own defaults.
    EXPECT_EQ(view.firstColor(), kWhite);
    EXPECT_EQ(view.secondColor(), kWhite);
    EXPECT_EQ(view.borderColor().alpha(), 0);
    EXPECT_EQ(view.shadowColor().alpha(), 0);
}

// Points are unit coordinates of the view. Writing the second colour alone fills the list with the
// first colour's white default followed by black, running top to bottom; horizontal runs through
// the vertical middle, left to right.
TEST_F(UIViewXTest, GradientDirectionFollowsTheSetting)
{
    UIViewX view;
    view.setSecondColor(kBlack);
    EXPECT_EQ(view.layer().colors(), (QList<QColor>{kWhite, kBlack}));
    EXPECT_EQ(view.layer().startPoint(), QPointF(0, 0));
    EXPECT_EQ(view.layer().endPoint(), QPointF(0, 1));
    view.setHorizontalGradient(true);
    EXPECT_EQ(view.layer().startPoint(), QPointF(0, 0.5));
    EXPECT_EQ(view.layer().endPoint(), QPointF(1, 0.5));
}

// Only the height of the shadow offset is replaced; the width of 2 written directly on the layer
// survives.
TEST_F(UIViewXTest, ShadowOffsetYKeepsTheHorizontalPart)
{
    UIViewX view;
    view.layer().setShadowOffset(QSizeF(2, -3));
    view.setShadowOffsetY(4);
    EXPECT_EQ(view.layer().shadowOffset(), QSizeF(2, 4));
}

// Compared with 0.1f, because the double 0.1 is not equal to its float rounding.
TEST_F(UIViewXTest, ShadowOpacityIsKeptAsSinglePrecision)
{
    UIViewX view;
    view.setShadowOpacity(0.1);
    EXPECT_EQ(view.layer().shadowOpacity(), 0.1f);
}

// The green child covers the view's top-left 20 x 20. With radius 20 and no masking, window pixel
// (50, 50) at the view's corner is exactly green (tolerance 0).
TEST_F(UIViewXTest, CornerRadiusNeverClips)
{
    auto* view = place<UIViewX>(kFrame);
    auto* child = new QWidget(view);
    child->setGeometry(0, 0, 20, 20);
    child->setAutoFillBackground(true);
    QPalette p = child->palette();
    p.setColor(QPalette::Window, kGreen);
    child->setPalette(p);
    view->setCornerRadius(20);
    EXPECT_FALSE(view->layer().masksToBounds());
    EXPECT_COLOR_NEAR(at(render(), 50, 50), kGreen, 0);
}

// ---------------------------------------------------------------- UIVisualEffectViewX

// Content that paints itself in one colour. (A child filled through its
// palette counts as opaque to Qt, which then leaves the window beneath it
// unpainted, also at the rounded corners a clipping parent cuts away.)
class Filled : public QWidget {
public:
    Filled(QColor color, QWidget* parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// radius is the final corner radius written; clips is the expected clipsToBounds after it.
struct CornerCase {
    const char* name;
    double radius;
    bool clips;
};

class UIVisualEffectViewXCorners : public PixelTest, public ::testing::WithParamInterface<CornerCase> {};

// 12 is written first, so cases of 0 and -4 must switch off the clipping it turned on. The corner
// pixel shows the host when clipped and green otherwise; the centre is always green.
TEST_P(UIVisualEffectViewXCorners, ClipsExactlyWhenTheRadiusIsPositive)
{
    auto* view = place<UIVisualEffectViewX>(kFrame);
    auto* content = new Filled(kGreen, view);
    content->setGeometry(view->rect());
    view->setCornerRadius(12);
    view->setCornerRadius(GetParam().radius);
    EXPECT_EQ(view->layer().cornerRadius(), GetParam().radius);
    EXPECT_EQ(view->clipsToBounds(), GetParam().clips);
    const QImage image = render(QString::fromLatin1(GetParam().name));
    EXPECT_COLOR_NEAR(at(image, 50, 50), GetParam().clips ? kHost : kGreen, 8);
    EXPECT_COLOR_NEAR(at(image, 150, 100), kGreen, 0);
}

INSTANTIATE_TEST_SUITE_P(Radius, UIVisualEffectViewXCorners,
                         ::testing::Values(CornerCase{"twelve", 12, true}, CornerCase{"zeroAfterTwelve", 0, false},
                                           CornerCase{"negative", -4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class UIVisualEffectViewXTest : public PixelTest {
protected:
    // Black on the left half of the window, white on the right.
    void stripes()
    {
        // The halves meet at x 150, inside kFrame's x 50..249, so a view placed there straddles a
        // hard black/white edge.
        auto* left = new QWidget(host.get());
        left->setGeometry(0, 0, 150, 300);
        left->setAutoFillBackground(true);
        QPalette p = left->palette();
        p.setColor(QPalette::Window, kBlack);
        left->setPalette(p);
        auto* right = new QWidget(host.get());
        right->setGeometry(150, 0, 150, 300);
        right->setAutoFillBackground(true);
        // The same palette object is reused, so only the window colour changes for the right half.
        p.setColor(QPalette::Window, kWhite);
        right->setPalette(p);
    }
};

// Probes at x 148 and 152 sit just either side of the edge inside the view and must stay exact.
// This shows that with no blur radius nothing is drawn or applied, and the border was set to width
// 0.
TEST_F(UIVisualEffectViewXTest, WithoutAnEffectTheViewIsClear)
{
    stripes();
    auto* view = place<UIVisualEffectViewX>(kFrame);
    view->setBorderWidth(0);
    const QImage image = render();
    EXPECT_COLOR_NEAR(at(image, 148, 100), kBlack, 0);
    EXPECT_COLOR_NEAR(at(image, 152, 100), kWhite, 0);
    EXPECT_EQ(view->graphicsEffect(), nullptr);
}

// A blur of 8 mixes the halves to grey within 24 at the edge, while x 60 and 240, about 90 px
// away, stay within 4. The probes at y 40, above the view, must be untouched.
TEST_F(UIVisualEffectViewXTest, BlursWhatLiesBeneath)
{
    stripes();
    auto* view = place<UIVisualEffectViewX>(kFrame);
    view->setBlurRadius(8);
    view->setCornerRadius(12);
    const QImage image = render(QStringLiteral("blurred"));
    // At the edge between the halves the two mix; far from it each stays.
    EXPECT_COLOR_NEAR(at(image, 150, 100), QColor(128, 128, 128), 24);
    EXPECT_COLOR_NEAR(at(image, 60, 100), kBlack, 4);
    EXPECT_COLOR_NEAR(at(image, 240, 100), kWhite, 4);
    // Outside the view nothing is blurred.
    EXPECT_COLOR_NEAR(at(image, 148, 40), kBlack, 0);
    EXPECT_COLOR_NEAR(at(image, 152, 40), kWhite, 0);
}

// The half-transparent red tint lies on top of the blurred stripes: over black it gives about
// (128, 0, 0), over white about (255, 127, 127). The blue border at x 51 is drawn last and is
// exact.
TEST_F(UIVisualEffectViewXTest, TintAndBorderLieOverTheBlur)
{
    stripes();
    auto* view = place<UIVisualEffectViewX>(kFrame);
    view->setBlurRadius(4);
    view->setEffectTintColor(QColor(255, 0, 0, 128));
    view->setBorderColor(kBlue);
    view->setBorderWidth(3);
    const QImage image = render(QStringLiteral("tinted"));
    EXPECT_COLOR_NEAR(at(image, 51, 100), kBlue, 0);
    EXPECT_COLOR_NEAR(at(image, 80, 100), QColor(128, 0, 0), 6);
    EXPECT_COLOR_NEAR(at(image, 220, 100), QColor(255, 127, 127), 6);
}

// ---------------------------------------------------------------- UIViewXRadialGradient

class UIViewXRadialGradientTest : public PixelTest {};

// The centre is half the size and the radius half the shorter side: 200 x 100 gives (100, 50) and
// 50, 60 x 90 gives 30, and 80 x 80 gives 40.
TEST_F(UIViewXRadialGradientTest, GeometryComesFromTheShorterSide)
{
    const auto g = UIViewXRadialGradient::gradientGeometry(QSizeF(200, 100), QSizeF(200, 100));
    EXPECT_EQ(g.centre, QPointF(100, 50));
    EXPECT_EQ(g.radius, 50);
    EXPECT_EQ(UIViewXRadialGradient::gradientGeometry(QSizeF(60, 90), QSizeF(60, 90)).radius, 30);
    EXPECT_EQ(UIViewXRadialGradient::gradientGeometry(QSizeF(80, 80), QSizeF(80, 80)).radius, 40);
}

// With centre (100, 50) and radius 50, x 125 is halfway and grey, x 151 is just past the circle
// and black, and (100, 99) sits 49 away, almost black. The corners show that black fills beyond
// the circle.
TEST_F(UIViewXRadialGradientTest, OutsideColourFillsBeyondTheCircle)
{
    auto* view = place<UIViewXRadialGradient>(QRect(0, 0, 200, 100));
    view->setInsideColor(kWhite);
    view->setOutsideColor(kBlack);
    const QImage image = render(QStringLiteral("whiteToBlack"));
    EXPECT_COLOR_NEAR(at(image, 100, 50), kWhite, 6);
    EXPECT_COLOR_NEAR(at(image, 125, 50), QColor(128, 128, 128), 8);
    EXPECT_COLOR_NEAR(at(image, 151, 50), kBlack, 3);
    EXPECT_COLOR_NEAR(at(image, 100, 99), kBlack, 8);
    EXPECT_COLOR_NEAR(at(image, 2, 2), kBlack, 0);
    EXPECT_COLOR_NEAR(at(image, 197, 97), kBlack, 0);
}

// With no colours written, the centre and corner both show the host exactly.
TEST_F(UIViewXRadialGradientTest, DefaultColoursDrawNothingVisible)
{
    place<UIViewXRadialGradient>(QRect(0, 0, 200, 100));
    const QImage image = render();
    EXPECT_COLOR_NEAR(at(image, 100, 50), kHost, 0);
    EXPECT_COLOR_NEAR(at(image, 2, 2), kHost, 0);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returns false, so the paint event still reaches the widget after being counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The filter is installed after the first render so that paint isn't counted. processEvents
// delivers any update a colour write might have queued; zero paints means setInsideColor queues
// none. An explicit update then shows the stored red.
TEST_F(UIViewXRadialGradientTest, WritingAColourAsksForNoDrawing)
{
    auto* view = place<UIViewXRadialGradient>(QRect(0, 0, 200, 100));
    view->setInsideColor(kWhite);
    view->setOutsideColor(kBlack);
    render();
    PaintCounter counter;
    view->installEventFilter(&counter);
    view->setInsideColor(kRed);
    processEvents();
    EXPECT_EQ(counter.paints, 0);
    // Drawn again for another reason, it shows the new colour.
    view->update();
    EXPECT_COLOR_NEAR(at(render(QStringLiteral("redredrawn")), 100, 50), kRed, 6);
}

// ---------------------------------------------------------------- UIViewAnchorPoint

struct AnchorCase {
    // anchor is the new unit anchor point; position is the layerPosition expected after the move.
    const char* name;
    QTransform transform;
    QPointF anchor;
    QPointF position;
};

class UIViewAnchorPointMove : public PixelTest, public ::testing::WithParamInterface<AnchorCase> {};

// The frame (150, 270) 100 x 60 puts the centre anchor at (200, 300). The anchor moves to the
// point of the drawn shape at offset (-50, -30): scaled by 2 that is (-100, -60), giving (100,
// 240). Rotated 90 degrees it maps to (30, -50), giving (230, 250). Corner (1, 1) untransformed
// gives (250, 330).
TEST_P(UIViewAnchorPointMove, KeepsTheViewWhereItIs)
{
    // Bounds 100 x 60 with its anchor (0.5, 0.5) at (200, 300).
    host->resize(400, 500);
    auto* view = place<UIViewAnchorPoint>(QRect(150, 270, 100, 60));
    view->setBackgroundColor(kBlue);
    view->setTransform(GetParam().transform);
    ASSERT_EQ(view->layerPosition(), QPointF(200, 300));
    const QImage before = render(QStringLiteral("%1_before").arg(QLatin1String(GetParam().name)));

    view->moveAnchorKeepingPosition(GetParam().anchor);

    EXPECT_EQ(view->layer().anchorPoint(), GetParam().anchor);
    EXPECT_EQ(view->layerPosition(), GetParam().position);
    const QImage after = render(QStringLiteral("%1_after").arg(QLatin1String(GetParam().name)));
    // Both renders must match pixel for pixel, so the move may not shift the drawing at all.
    EXPECT_EQ(before, after);
}

INSTANTIATE_TEST_SUITE_P(Transforms, UIViewAnchorPointMove,
                         ::testing::Values(AnchorCase{"untransformedToOrigin", QTransform(), {0, 0}, {150, 270}},
                                           AnchorCase{
                                               "scaledByTwoToOrigin", QTransform::fromScale(2, 2), {0, 0}, {100, 240}},
                                           AnchorCase{"untransformedToCorner", QTransform(), {1, 1}, {250, 330}},
                                           AnchorCase{"rotatedToOrigin", QTransform().rotate(90), {0, 0}, {230, 250}}),
                         [](const auto& info) { return std::string(info.param.name); });

class UIViewAnchorPointTest : public PixelTest {};

// Unlike moveAnchorKeepingPosition, the setter keeps the frame, so layerPosition becomes the
// frame's top-left (20, 30).
TEST_F(UIViewAnchorPointTest, TheSetterMovesTheAnchorNotTheFrame)
{
    auto* view = place<UIViewAnchorPoint>(QRect(20, 30, 100, 60));
    view->setAnchorPoint(QPointF(0, 0));
    EXPECT_EQ(view->anchorPoint(), QPointF(0, 0));
    EXPECT_EQ(view->layer().anchorPoint(), QPointF(0, 0));
    EXPECT_EQ(view->geometry(), QRect(20, 30, 100, 60));
    EXPECT_EQ(view->layerPosition(), QPointF(20, 30));
}

// With the anchor at the corner (100, 100), scale 2 grows the 40 x 40 view to cover 100..179.
// (175, 175) is blue, while (95, 95), above and to the left, stays host.
TEST_F(UIViewAnchorPointTest, ATransformTurnsAboutTheAnchorPoint)
{
    auto* view = place<UIViewAnchorPoint>(QRect(100, 100, 40, 40));
    view->setBackgroundColor(kBlue);
    view->setAnchorPoint(QPointF(0, 0));
    view->setTransform(QTransform::fromScale(2, 2));
    const QImage image = render(QStringLiteral("scaledFromCorner"));
    EXPECT_COLOR_NEAR(at(image, 175, 175), kBlue, 0);
    EXPECT_COLOR_NEAR(at(image, 95, 95), kHost, 0);
}

// Dots are stored in view coordinates. The centre anchor of 100 x 60 is (50, 30), window (100,
// 80), and a dot there is under 4 px wide because (104, 80) is host. After anchor (0, 0) a second
// dot sits at window (50, 50). Hiding stops no earlier dot: both remain listed and drawn.
TEST_F(UIViewAnchorPointTest, EachDrawingLeavesADotAtTheAnchor)
{
    auto* view = place<UIViewAnchorPoint>(QRect(50, 50, 100, 60));
    view->setShowAnchorPoint(true);
    QImage image = render(QStringLiteral("oneDot"));
    EXPECT_EQ(view->anchorDots(), (QList<QPointF>{{50, 30}}));
    EXPECT_COLOR_NEAR(at(image, 100, 80), kRed, 0);
    EXPECT_COLOR_NEAR(at(image, 104, 80), kHost, 0);

    view->setAnchorPoint(QPointF(0, 0));
    image = render(QStringLiteral("twoDots"));
    EXPECT_EQ(view->anchorDots(), (QList<QPointF>{{50, 30}, {0, 0}}));
    EXPECT_COLOR_NEAR(at(image, 100, 80), kRed, 0);
    EXPECT_COLOR_NEAR(at(image, 51, 51), kRed, 30);

    // Dots stay once drawn, also when they are no longer asked for.
    view->setShowAnchorPoint(false);
    view->update();
    image = render();
    EXPECT_EQ(view->anchorDots().size(), 2);
    EXPECT_COLOR_NEAR(at(image, 100, 80), kRed, 0);
}

// Without setShowAnchorPoint no dot is recorded and the view's centre shows the host colour.
TEST_F(UIViewAnchorPointTest, NoDotUnlessAsked)
{
    auto* view = place<UIViewAnchorPoint>(QRect(50, 50, 100, 60));
    const QImage image = render();
    EXPECT_TRUE(view->anchorDots().isEmpty());
    EXPECT_COLOR_NEAR(at(image, 100, 80), kHost, 0);
}

} // namespace
