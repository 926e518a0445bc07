/*
 * Tests UIButtonX in groups: its defaults right after construction; the painted effect of each
 * setting, sampled at chosen pixels; corner masking through property writes; the range of
 * animateFrom; the shadow view it makes as a sibling; the entrance animations; and the press fade.
 * Pixel tests place the button at kFrame and check points just inside, just outside and in the
 * middle of it. Each parameterised case carries a name that gtest uses as the case's suffix.
 * Groups that check springs and fade timings switch animations on in their own SetUp.
 */
#include "ui/AnimationTiming.h"
#include "ui/ShadowView.h"
#include "ui/SpringAnimation.h"
#include "ui/UIButtonX.h"

#include "tests/ui/PixelTest.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <functional>
#include <vector>

using namespace uitest;

namespace {

// Spans x 50..249 and y 50..149, since a QRect's right and bottom are x + width − 1 and y + height
// − 1. So (51,51) and (248,148) lie just inside opposite corners, and (48,100) lies two pixels to
// the left.
const QRect kFrame(50, 50, 200, 100);

struct Probe {
    QPoint point;
    QColor color;
    // Passed to EXPECT_COLOR_NEAR. Cases lower it where a colour must be exact, or raise it where
    // blur makes it loose.
    int tolerance = 8;
};

QList<ShadowView*> shadowsIn(const QWidget& superview)
{
    // Only direct children, because the shadow view is made as a sibling of the button inside
    // host.
    return superview.findChildren<ShadowView*>(Qt::FindDirectChildrenOnly);
}

// ---- defaults, without effect -----------------------------------------------------------

TEST(UIButtonXDefaults, AreAssignedWithoutTheirEffects)
{
    // Only values are checked; nothing is painted. The zero alpha of the border and shadow colours
    // and the zero widths mean these draw nothing until set.
    UIButtonX button;
    EXPECT_FALSE(button.animate());
    EXPECT_DOUBLE_EQ(button.animateDelay(), 0.2);
    EXPECT_EQ(button.animateFrom(), 3);
    EXPECT_EQ(button.direction(), UIButtonX::FromDirection::Left);
    EXPECT_FALSE(button.popIn());
    EXPECT_DOUBLE_EQ(button.popInDelay(), 0.4);
    EXPECT_DOUBLE_EQ(button.cornerRadius(), 0);
    EXPECT_DOUBLE_EQ(button.borderWidth(), 0);
    EXPECT_EQ(button.borderColor().alpha(), 0);
    EXPECT_DOUBLE_EQ(button.shadowOpacity(), 0);
    EXPECT_EQ(button.shadowColor().alpha(), 0);
    EXPECT_DOUBLE_EQ(button.shadowRadius(), 0);
    EXPECT_EQ(button.shadowOffset(), QSizeF(0, 0));
    EXPECT_EQ(button.firstColor(), QColor(Qt::white));
    EXPECT_EQ(button.secondColor(), QColor(Qt::white));
    EXPECT_FALSE(button.horizontalGradient());
    EXPECT_DOUBLE_EQ(button.alphaBefore(), 1.0);
    EXPECT_DOUBLE_EQ(button.alpha(), 1.0);
    EXPECT_EQ(button.shadowView(), nullptr);
    // The layer as the platform makes it.
    EXPECT_TRUE(button.layer().colors().isEmpty());
    EXPECT_DOUBLE_EQ(button.layer().cornerRadius(), 0);
    EXPECT_FALSE(button.layer().masksToBounds());
    EXPECT_DOUBLE_EQ(button.layer().borderWidth(), 0);
    EXPECT_EQ(button.graphicsEffect(), nullptr);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

// ---- each setting's effect, read from what is painted ------------------------------------

struct PaintCase {
    const char* name;
    // Applied after the blue background is set, so each case can paint over it.
    std::function<void(UIButtonX&)> settings;
    std::vector<Probe> probes;
};

class UIButtonXPaint : public PixelTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(UIButtonXPaint, ShowsWhatTheSettingsAsk)
{
    auto* button = place<UIButtonX>(kFrame);
    // Set before the case's settings so cases that set no colours show plain blue.
    button->setBackgroundColor(kBlue);
    GetParam().settings(*button);
    const QImage image = render(QString::fromLatin1(GetParam().name));
    for (const Probe& p : GetParam().probes) {
        // A failing probe then names its point.
        SCOPED_TRACE(testing::Message() << "at " << p.point.x() << "," << p.point.y());
        EXPECT_COLOR_NEAR(at(image, p.point.x(), p.point.y()), p.color, p.tolerance);
    }
}

// In "firstColorOnly" the second colour keeps its white default, so a vertical gradient runs from
// red at y 50 to white at y 149, with about (255,128,128) half way at y 100. With "cornerRadius"
// 20, the pixels at the very corners fall outside the arc and show the host, while (70,52), twenty
// pixels in from the left edge, is already inside it. Radius −5 paints square.
INSTANTIATE_TEST_SUITE_P(
    Settings, UIButtonXPaint,
    ::testing::Values(
        // No settings: the background shows, square and borderless, no shadow around.
        PaintCase{"none",
                  [](UIButtonX&) {},
                  {{{51, 51}, kBlue}, {{248, 148}, kBlue}, {{150, 152}, kHost}, {{48, 100}, kHost}}},
        PaintCase{"firstColorOnly",
                  [](UIButtonX& b) { b.setFirstColor(kRed); },
                  {{{150, 50}, kRed, 6}, {{150, 149}, kWhite, 6}, {{150, 100}, QColor(255, 128, 128), 8}}},
        PaintCase{"thenHorizontal",
                  [](UIButtonX& b) {
                      // The same two colours now run left to right: red at x 50, white at x 249,
                      // and half way near x 150 on any row.
                      b.setFirstColor(kRed);
                      b.setHorizontalGradient(true);
                  },
                  {{{50, 100}, kRed, 6}, {{249, 100}, kWhite, 6}, {{150, 52}, QColor(255, 128, 128), 8}}},
        PaintCase{"twoColours",
                  [](UIButtonX& b) {
                      // Black at the top edge, green at the bottom edge.
                      b.setFirstColor(kBlack);
                      b.setSecondColor(kGreen);
                  },
                  {{{150, 50}, kBlack, 6}, {{150, 149}, kGreen, 6}}},
        PaintCase{"border",
                  [](UIButtonX& b) {
                      // A 4-pixel border drawn inside the frame: x 51 and 53 are red, x 56 is past
                      // it and blue, and y 147 is within it at the bottom.
                      b.setBorderColor(kRed);
                      b.setBorderWidth(4);
                  },
                  {{{51, 100}, kRed}, {{53, 100}, kRed}, {{56, 100}, kBlue}, {{150, 147}, kRed}}},
        PaintCase{"cornerRadius",
                  [](UIButtonX& b) { b.setCornerRadius(20); },
                  {{{51, 51}, kHost}, {{248, 148}, kHost}, {{150, 100}, kBlue}, {{70, 52}, kBlue}}},
        PaintCase{"negativeCornerRadiusIsSquare",
                  [](UIButtonX& b) { b.setCornerRadius(-5); },
                  {{{51, 51}, kBlue}, {{248, 148}, kBlue}}},
        // Shadow settings are read when the button draws: here, below its lower edge.
        PaintCase{"shadow",
                  [](UIButtonX& b) {
                      // An 8-pixel downward offset with blur 2 darkens y 154, five below the
                      // bottom edge; tolerance 60 allows for the blur. y 175 is beyond offset and
                      // blur, and the middle stays blue because the button draws over its shadow.
                      b.setShadowColor(kBlack);
                      b.setShadowOpacity(1);
                      b.setShadowRadius(2);
                      b.setShadowOffset(QSizeF(0, 8));
                  },
                  {{{150, 154}, kBlack, 60}, {{150, 100}, kBlue}, {{150, 175}, kHost}}},
        PaintCase{"shadowWithoutOpacity",
                  [](UIButtonX& b) {
                      // Opacity stays at its default 0, so nothing shows below the edge even
                      // though colour, radius and offset are set.
                      b.setShadowColor(kBlack);
                      b.setShadowRadius(2);
                      b.setShadowOffset(QSizeF(0, 8));
                  },
                  {{{150, 154}, kHost}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- corners and masking ------------------------------------------------------------------

struct CornerCase {
    const char* name;
    // Written in order through the property system; radius and masks are what the layer must hold
    // after the last write.
    std::vector<double> writes;
    double radius;
    bool masks;
};

class UIButtonXCorners : public testsupport::UiTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(UIButtonXCorners, MaskExactlyWhenTheRadiusIsAboveZero)
{
    UIButtonX button;
    for (double radius : GetParam().writes)
        button.setProperty("cornerRadius", radius);
    EXPECT_DOUBLE_EQ(button.layer().cornerRadius(), GetParam().radius);
    // Masking follows radius > 0: 8 masks, 8 then 0 unmasks, and −2 is stored as written but does
    // not mask.
    EXPECT_EQ(button.layer().masksToBounds(), GetParam().masks);
}

INSTANTIATE_TEST_SUITE_P(Writes, UIButtonXCorners,
                         ::testing::Values(CornerCase{"eight", {8}, 8, true},
                                           CornerCase{"backToZero", {8, 0}, 0, false},
                                           CornerCase{"negative", {-2}, -2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- animateFrom ------------------------------------------------------------------------

struct FromCase {
    const char* name;
    int written;
    UIButtonX::FromDirection direction;
};

class UIButtonXAnimateFrom : public ::testing::TestWithParam<FromCase> {};

TEST_P(UIButtonXAnimateFrom, OutOfRangeFallsBackToLeft)
{
    UIButtonX button;
    // Starts at 2 (Bottom) rather than the default 3, so a fallback to Left shows as a change and
    // is not mistaken for the default.
    button.setAnimateFrom(2);
    button.setProperty("animateFrom", GetParam().written);
    EXPECT_EQ(button.direction(), GetParam().direction);
    // The property reads back the stored direction, so writes of 7, 4 and −1 read back as Left's
    // value.
    EXPECT_EQ(button.property("animateFrom").toInt(), static_cast<int>(GetParam().direction));
}

INSTANTIATE_TEST_SUITE_P(Values, UIButtonXAnimateFrom,
                         ::testing::Values(FromCase{"top", 0, UIButtonX::FromDirection::Top},
                                           FromCase{"right", 1, UIButtonX::FromDirection::Right},
                                           FromCase{"bottom", 2, UIButtonX::FromDirection::Bottom},
                                           FromCase{"left", 3, UIButtonX::FromDirection::Left},
                                           FromCase{"seven", 7, UIButtonX::FromDirection::Left},
                                           FromCase{"four", 4, UIButtonX::FromDirection::Left},
                                           FromCase{"minusOne", -1, UIButtonX::FromDirection::Left}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the shadow view -----------------------------------------------------------------------

class UIButtonXShadow : public PixelTest {};

TEST_F(UIButtonXShadow, NoneWhileTheOpacityIsNotAboveZero)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setShadowColor(kBlack);
    render();
    button->setNeedsDisplay();
    // With the colour set but opacity at 0, neither a render nor a forced display pass makes a
    // shadow view.
    EXPECT_EQ(button->shadowView(), nullptr);
    EXPECT_TRUE(shadowsIn(*host).isEmpty());
    // A later drawing tries again.
    button->setShadowOpacity(0.5);
    button->setNeedsDisplay();
    // Expected right after setNeedsDisplay, with no render in between.
    EXPECT_NE(button->shadowView(), nullptr);
}

TEST_F(UIButtonXShadow, MadeOnceWithTheFrameOfTheFirstDrawing)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setShadowColor(kBlack);
    button->setShadowOpacity(0.5);
    button->setCornerRadius(10);
    button->setShadowOffset(QSizeF(2, 4));
    button->setShadowRadius(3);
    render();
    QWidget* shadow = button->shadowView();
    ASSERT_NE(shadow, nullptr);
    // Repeated display passes and repaints must reuse the one shadow view, not add more.
    for (int i = 0; i < 5; ++i) {
        button->setNeedsDisplay();
        button->repaint();
    }
    render("shadow");
    EXPECT_EQ(button->shadowView(), shadow);
    ASSERT_EQ(shadowsIn(*host).size(), 1);
    EXPECT_EQ(shadow->parentWidget(), host.get());
    // The geometry equals the button's frame in host coordinates.
    EXPECT_EQ(shadow->geometry(), kFrame);
    // Directly under the button: the button is the next sibling above it.
    const QObjectList& siblings = host->children();
    // Qt paints later siblings over earlier ones, so this order puts the shadow directly below the
    // button.
    EXPECT_EQ(siblings.indexOf(button), siblings.indexOf(shadow) + 1);
    EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    const ui::ViewLayer& layer = static_cast<ShadowView*>(shadow)->layer();
    EXPECT_FLOAT_EQ(layer.shadowOpacity(), 0.5f);
    EXPECT_EQ(layer.shadowOffset(), QSizeF(2, 4));
    EXPECT_DOUBLE_EQ(layer.shadowRadius(), 3);
    EXPECT_EQ(layer.shadowColor(), kBlack);
    ASSERT_TRUE(layer.shadowPath().has_value());
    // The path is in the shadow's own coordinates: origin (0,0) and size 200×100, not kFrame's
    // position.
    EXPECT_EQ(layer.shadowPath()->boundingRect(), QRectF(0, 0, kFrame.width(), kFrame.height()));
}

// Shadow settings are copied when the shadow view is made; raising the opacity to 0.9 afterwards
// leaves it at 0.5.
TEST_F(UIButtonXShadow, ALaterSettingChangesNoShadowAlreadyMade)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setShadowColor(kBlack);
    button->setShadowOpacity(0.5);
    render();
    button->setShadowOpacity(0.9);
    button->setNeedsDisplay();
    EXPECT_FLOAT_EQ(static_cast<ShadowView*>(button->shadowView())->layer().shadowOpacity(), 0.5f);
}

TEST_F(UIButtonXShadow, WithoutASuperviewMadeButNeverShown)
{
    UIButtonX button;
    button.setShadowColor(kBlack);
    button.setShadowOpacity(0.5);
    button.resize(80, 40);
    button.show();
    processEvents();
    QWidget* shadow = button.shadowView();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parentWidget(), nullptr);
    EXPECT_FALSE(shadow->isVisible());
    button.setNeedsDisplay();
    EXPECT_EQ(button.shadowView(), shadow);
}

// A pill key's shadow keeps to its rounded outline, whether the corners are
// rounded before the key first draws or (as the keypad screens do) on its
// layer once it is on screen: just outside a corner of the outline, where a
// shadow cast from the square bounds would lie, the window shows untouched;
// under the lower edge, the shadow shows.
struct PillCase {
    const char* name;
    // Whether the layer's corner radius is set after the first render, when the shadow view
    // already exists.
    bool roundedAfterShown;
};

class UIButtonXPillShadow : public PixelTest, public ::testing::WithParamInterface<PillCase> {};

TEST_P(UIButtonXPillShadow, KeepsToTheRoundedOutline)
{
    // Spans x 60..219 and y 80..135, and the radius is 28, half the height, so the ends are
    // semicircles.
    const QRect frame(60, 80, 160, 56);
    const double radius = frame.height() / 2.0;
    auto* button = place<UIButtonX>(frame);
    button->setBackgroundColor(kWhite);
    button->setShadowColor(kBlack);
    button->setShadowOpacity(1);
    button->setShadowRadius(2);
    if (!GetParam().roundedAfterShown)
        button->layer().setCornerRadius(radius);
    render();
    ASSERT_NE(button->shadowView(), nullptr);
    if (GetParam().roundedAfterShown)
        button->layer().setCornerRadius(radius);
    const QImage image = render(QString::fromLatin1(GetParam().name));
    // Each corner of the bounds lies about 10 points outside the arc: far
    // beyond a blur of 2.
    for (const QPoint corner :
         {frame.topLeft() + QPoint(1, 1), frame.topRight() + QPoint(-1, 1), frame.bottomLeft() + QPoint(1, -1),
          frame.bottomRight() + QPoint(-1, -1), frame.topLeft() + QPoint(3, 3), frame.bottomRight() + QPoint(-3, -3)}) {
        // (61,81) is 27 pixels from the arc's centre (88,108) on each axis, about 38 away in all,
        // so it lies about 10 outside the radius of 28. (63,83) is about 35 away, still 7 outside,
        // well beyond a blur of 2.
        EXPECT_TRUE(near(at(image, corner.x(), corner.y()), kHost, 2))
            << corner.x() << "," << corner.y() << " " << describe(at(image, corner.x(), corner.y()));
    }
    // The shadow itself still shows: just below the middle of the lower edge.
    const QColor below = at(image, frame.center().x(), frame.bottom() + 2);
    // At least 20 lightness darker than the host counts as shadow.
    EXPECT_LT(below.lightness(), kHost.lightness() - 20) << describe(below);
    // And the key's face is drawn over it.
    EXPECT_TRUE(near(at(image, frame.center().x(), frame.center().y()), kWhite, 2));
}

INSTANTIATE_TEST_SUITE_P(Corners, UIButtonXPillShadow,
                         ::testing::Values(PillCase{"roundedBeforeShown", false}, PillCase{"roundedAfterShown", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIButtonXShadow, StaysUnderTheButtonWhenLaidOutAnewAndGoesWithIt)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setShadowColor(kBlack);
    button->setShadowOpacity(0.5);
    render();
    // A QPointer reads null once the shadow is deleted, so the last check does not touch a
    // dangling pointer.
    const QPointer<QWidget> shadow = button->shadowView();
    ASSERT_TRUE(shadow);
    // A desktop window can be resized: the place the button is laid out at changes.
    button->setGeometry(20, 30, 120, 60);
    EXPECT_EQ(shadow->geometry(), QRect(20, 30, 120, 60));
    button->hide();
    EXPECT_FALSE(shadow->isVisible());
    button->show();
    EXPECT_TRUE(shadow->isVisible());
    // Deleting the button takes its shadow view with it.
    delete button;
    EXPECT_TRUE(shadow.isNull());
}

// ---- entrance animations ----------------------------------------------------------------

class UIButtonXEntrance : public PixelTest {
protected:
    void SetUp() override
    {
        PixelTest::SetUp();
        // Set after the base SetUp, so it has the last word for these tests.
        ui::setAnimationsEnabled(true);
    }
    static const ui::SpringAnimation* springOf(const QObject& owner)
    {
        // The first SpringAnimation found, or null once it has gone; the tests take its absence to
        // mean the animation has finished.
        const auto springs = owner.findChildren<ui::SpringAnimation*>();
        return springs.isEmpty() ? nullptr : springs.front();
    }
};

struct SlideCase {
    const char* name;
    int from;
    // The expected top-left right after show: kFrame's (50,50) moved 200 in the case's direction,
    // e.g. (50,250) for bottom and (−150,50) for left.
    QPoint start;
};

class UIButtonXSlideIn : public UIButtonXEntrance, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(UIButtonXSlideIn, StartsAwayAndSpringsToItsPlace)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setAnimate(true);
    button->setAnimateFrom(GetParam().from);
    host->show();
    // Checked right after show, so the button is already away before any frame of the animation.
    EXPECT_EQ(button->geometry(), QRect(GetParam().start, kFrame.size()));
    const ui::SpringAnimation* spring = springOf(*button);
    ASSERT_NE(spring, nullptr);
    EXPECT_DOUBLE_EQ(spring->parameters().duration, 0.3);
    // 0.2 is the default animateDelay checked in the defaults test.
    EXPECT_DOUBLE_EQ(spring->parameters().delay, 0.2);
    EXPECT_DOUBLE_EQ(spring->parameters().damping, 0.5);
    EXPECT_DOUBLE_EQ(spring->parameters().initialVelocity, 0);
    EXPECT_TRUE(spring->parameters().allowsUserInteraction);
    // Done once the button is back at kFrame and its spring has been removed.
    EXPECT_TRUE(waitFor([&] { return button->geometry() == kFrame && !springOf(*button); }));
}

INSTANTIATE_TEST_SUITE_P(Directions, UIButtonXSlideIn,
                         ::testing::Values(SlideCase{"bottom", 2, {50, 250}}, SlideCase{"top", 0, {50, -150}},
                                           SlideCase{"right", 1, {250, 50}}, SlideCase{"left", 3, {-150, 50}},
                                           SlideCase{"outOfRangeIsLeft", 9, {-150, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIButtonXEntrance, PopInGrowsFromATenthAfterItsDelay)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setPopIn(true);
    host->show();
    // Scaled to a tenth the moment it is shown.
    EXPECT_EQ(button->layer().transform(), QTransform::fromScale(0.1, 0.1));
    const ui::SpringAnimation* spring = springOf(*button);
    ASSERT_NE(spring, nullptr);
    EXPECT_DOUBLE_EQ(spring->parameters().duration, 0.8);
    // 0.4 is the default popInDelay.
    EXPECT_DOUBLE_EQ(spring->parameters().delay, 0.4);
    EXPECT_DOUBLE_EQ(spring->parameters().damping, 0.5);
    EXPECT_TRUE(spring->parameters().allowsUserInteraction);
    // Keys stay tappable while they animate.
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    // The click counts while the spring is still running.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(waitFor([&] { return button->layer().transform().isIdentity() && !springOf(*button); }));
    EXPECT_EQ(button->graphicsEffect(), nullptr) << "nothing is left on the button once it has grown";
}

TEST_F(UIButtonXEntrance, OnlyADisplayPassRunsThemAgain)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setPopIn(true);
    // No delay, so the first pop-in finishes sooner.
    button->setPopInDelay(0);
    host->show();
    ASSERT_TRUE(waitFor([&] { return !springOf(*button); }));
    // Painting for any other reason starts nothing.
    button->repaint();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(springOf(*button), nullptr);
    button->setNeedsDisplay();
    // setNeedsDisplay starts the entrance again, while the repaint and the click before it did
    // not.
    EXPECT_NE(springOf(*button), nullptr);
}

TEST_F(UIButtonXEntrance, SwitchedOffTheyEndAtOnce)
{
    // Switched off before the button is made and shown, so every entrance must finish at once.
    ui::setAnimationsEnabled(false);
    auto* button = place<UIButtonX>(kFrame);
    button->setAnimate(true);
    button->setAnimateFrom(2);
    button->setPopIn(true);
    host->show();
    EXPECT_EQ(button->geometry(), kFrame);
    EXPECT_TRUE(button->layer().transform().isIdentity());
    EXPECT_EQ(springOf(*button), nullptr);
}

// ---- the press fade ----------------------------------------------------------------------

struct FadeCase {
    const char* name;
    double alpha;
};

class UIButtonXFade : public PixelTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(UIButtonXFade, PressFadesToFourTenthsAndReleaseRestoresTheSavedAlpha)
{
    auto* button = place<UIButtonX>(kFrame);
    button->setBackgroundColor(kBlack);
    // Set before render. The "belowThePressedAlpha" case at 0.2 still shows 0.4 while pressed and
    // gets 0.2 back on release.
    button->setAlpha(GetParam().alpha);
    render();
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->alphaBefore(), GetParam().alpha);
    EXPECT_DOUBLE_EQ(button->presentationAlpha(), 0.4);
    // What a user sees: black at 0.4 over the window's colour.
    const QImage pressed = render(QStringLiteral("pressed"));
    // The expected blend of black at 0.4 over the window behind the button.
    EXPECT_COLOR_NEAR(at(pressed, 150, 100), QColor(120, 132, 144), 3);
    QTest::mouseRelease(button, Qt::LeftButton);
    // Checked right after release, with no wait.
    EXPECT_DOUBLE_EQ(button->presentationAlpha(), GetParam().alpha);
    EXPECT_DOUBLE_EQ(button->alpha(), GetParam().alpha);
}

INSTANTIATE_TEST_SUITE_P(Alphas, UIButtonXFade,
                         ::testing::Values(FadeCase{"opaque", 1.0}, FadeCase{"partly", 0.7},
                                           FadeCase{"belowThePressedAlpha", 0.2}),
                         [](const auto& info) { return std::string(info.param.name); });

class UIButtonXFadeTiming : public PixelTest {
protected:
    void SetUp() override
    {
        PixelTest::SetUp();
        ui::setAnimationsEnabled(true);
    }
    static const QVariantAnimation* fadeOf(const UIButtonX& button)
    {
        // The first QVariantAnimation among the button's direct children: the fade running now.
        const auto fades = button.findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly);
        return fades.isEmpty() ? nullptr : fades.front();
    }
};

TEST_F(UIButtonXFadeTiming, DownInAFifthOfASecondBackInThirtyFiveHundredths)
{
    auto* button = place<UIButtonX>(kFrame);
    render();
    QTest::mousePress(button, Qt::LeftButton);
    const QVariantAnimation* down = fadeOf(*button);
    ASSERT_NE(down, nullptr);
    // 200 ms to fade down, against 350 ms to fade back below.
    EXPECT_EQ(down->duration(), 200);
    EXPECT_DOUBLE_EQ(down->endValue().toDouble(), 0.4);
    // The first step shows at once, not a timer tick later.
    EXPECT_LT(button->presentationAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(button->alpha(), 0.4);
    ASSERT_TRUE(waitFor([&] { return button->presentationAlpha() == 0.4; }));
    QTest::mouseRelease(button, Qt::LeftButton);
    const QVariantAnimation* back = fadeOf(*button);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->duration(), 350);
    EXPECT_DOUBLE_EQ(back->endValue().toDouble(), 1.0);
    EXPECT_TRUE(waitFor([&] { return button->presentationAlpha() == 1.0; }));
}

TEST_F(UIButtonXFadeTiming, RapidPressesNeverLeaveTheKeyDimmer)
{
    auto* button = place<UIButtonX>(kFrame);
    render();
    for (int i = 0; i < 3; ++i) {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    // Each press saves the alpha the key is given, not the one a fade shows on its way.
    EXPECT_DOUBLE_EQ(button->alphaBefore(), 1.0);
    EXPECT_TRUE(waitFor([&] { return button->presentationAlpha() == 1.0; }));
}

TEST_F(UIButtonXFadeTiming, AKeyDisabledUnderTheFingerFadesBack)
{
    // With animations off, each change shows at once and can be read without waiting.
    ui::setAnimationsEnabled(false);
    auto* button = place<UIButtonX>(kFrame);
    render();
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(button->presentationAlpha(), 0.4);
    button->setEnabled(false);
    // Disabling the key while it is pressed brings it back to full alpha.
    EXPECT_DOUBLE_EQ(button->presentationAlpha(), 1.0);
}

} // namespace
