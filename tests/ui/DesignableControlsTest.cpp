/*
 * Pixel and property tests for four designable controls: an image view that pulses and pops in
 * with spring animations, a label whose rotation angle replaces its transform, a slider with
 * separate thumb images for rest and hold, and a view controller that publishes a status-bar style
 * on its window. Most cases build on PixelTest. They place a control at a rectangle with place(),
 * configure it, then render and compare chosen pixels exactly with kRed, kBlue, kBlack or the host
 * colour kHost. Animation cases find the SpringAnimation children, pause them and set their time
 * by hand, so presentationTransform can be read at chosen milliseconds.
 */
#include "ui/AnimationTiming.h"
#include "ui/SpringAnimation.h"
#include "ui/UIImageViewX.h"
#include "ui/UILabelX.h"
#include "ui/UISliderX.h"
#include "ui/UIViewControllerX.h"

#include "tests/ui/PixelTest.h"

#include <QApplication>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <vector>

using namespace uitest;

namespace {

// Builds an icon of one solid colour, side by side pixels; the image-view cases pass 100 so the
// picture fills their 100 by 100 view.
QIcon square(const QColor& color, int side = 20)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Reads only the horizontal scale term, which equals the scale just for unrotated transforms such
// as the uniform scales these image-view cases produce.
double scaleOf(const QTransform& t)
{
    return t.m11();
}

// ---------------------------------------------------------------- UIImageViewX

class UIImageViewXTest : public PixelTest {
protected:
    // These cases watch the animations run; the fixture starts with them off.
    void SetUp() override
    {
        // Must run after the base SetUp, because that is where animations are switched off;
        // reversing the two calls would leave them off.
        PixelTest::SetUp();
        ui::setAnimationsEnabled(true);
    }

    static std::vector<ui::SpringAnimation*> animations(const QObject& view)
    {
        // findChildren searches recursively, so animations parented below the view are found too;
        // PulseAndPopInRunTogether relies on the returned order matching the order in which they
        // were started.
        const auto list = view.findChildren<ui::SpringAnimation*>();
        std::vector<ui::SpringAnimation*> running(list.begin(), list.end());
        // Held still, so that the test moves their time.
        for (auto* a : running)
            a->pause();
        return running;
    }
};

TEST_F(UIImageViewXTest, NoSettingsNoAnimationNoLayerChange)
{
    // With nothing configured, awakeFromNib must leave the layer untouched; the pop-in delay still
    // reads its 0.4 second default even though pop-in is off.
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->awakeFromNib();
    EXPECT_TRUE(animations(*view).empty());
    EXPECT_TRUE(view->presentationTransform().isIdentity());
    EXPECT_EQ(view->graphicsEffect(), nullptr);
    EXPECT_EQ(view->layer().borderWidth(), 0);
    EXPECT_EQ(view->layer().cornerRadius(), 0);
    EXPECT_FALSE(view->layer().masksToBounds());
    EXPECT_EQ(view->popInDelay(), 0.4);
}

struct PulseCase {
    const char* name;
    double delay;
    bool starts;
};

class UIImageViewXPulse : public UIImageViewXTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(UIImageViewXPulse, StartsOnlyForAPositiveDelay)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setPulseDelay(GetParam().delay);
    view->awakeFromNib();
    const auto running = animations(*view);
    // ASSERT rather than EXPECT, so front() below is never reached on an empty vector.
    ASSERT_EQ(running.size(), GetParam().starts ? 1u : 0u);
    if (!GetParam().starts)
        return;
    const auto& p = running.front()->parameters();
    EXPECT_EQ(p.duration, 1.0);
    EXPECT_EQ(p.delay, GetParam().delay);
    EXPECT_EQ(p.damping, 0.4);
    EXPECT_EQ(p.initialVelocity, 0);
    EXPECT_FALSE(p.allowsUserInteraction);
    // Its block sets 1.5 and then the identity: the view ends on the identity.
    EXPECT_TRUE(view->transform().isIdentity());
    // Seconds become milliseconds through animationDuration; the pop-in cases show 0.4 s giving
    // 400 ms.
    const int delayMs = ui::animationDuration(GetParam().delay);
    // Samples the start, inside the delay, mid-spring and just before the 1 s duration ends; the
    // test expects the scale to stay at 1.0 at every one.
    for (int t : {0, delayMs + 100, delayMs + 500, delayMs + 999}) {
        running.front()->setCurrentTime(t);
        EXPECT_NEAR(scaleOf(view->presentationTransform()), 1.0, 1e-9) << "at " << t << " ms";
    }
}

// Only the strictly positive delay starts a pulse; zero and negative delays start nothing.
INSTANTIATE_TEST_SUITE_P(Delays, UIImageViewXPulse,
                         ::testing::Values(PulseCase{"threeTenths", 0.3, true}, PulseCase{"zero", 0, false},
                                           PulseCase{"negative", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PopInCase {
    const char* name;
    std::function<void(UIImageViewX&)> settings;
    // Expected pop-in delay in milliseconds, compared through animationDuration.
    int delayMs;
};

class UIImageViewXPopIn : public UIImageViewXTest, public ::testing::WithParamInterface<PopInCase> {};

TEST_P(UIImageViewXPopIn, GrowsFromAHundredthAfterItsDelay)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setImage(square(kRed, 100));
    view->setPopIn(true);
    // Settings are applied before awakeFromNib, since the pop-in animation is created at that call
    // from the values then set.
    GetParam().settings(*view);
    view->awakeFromNib();

    const auto running = animations(*view);
    ASSERT_EQ(running.size(), 1u);
    const auto& p = running.front()->parameters();
    EXPECT_EQ(p.duration, 0.8);
    EXPECT_EQ(p.damping, 0.5);
    EXPECT_EQ(p.initialVelocity, 0);
    EXPECT_TRUE(p.allowsUserInteraction);
    EXPECT_EQ(ui::animationDuration(p.delay), GetParam().delayMs);

    // At once it stands at a hundredth of its size, also through the delay.
    EXPECT_NEAR(scaleOf(view->presentationTransform()), 0.01, 1e-12);
    // At a hundredth of 100 px the image covers about one pixel near the centre (100, 100), so
    // (60, 60), 40 px away, still shows the host.
    EXPECT_COLOR_NEAR(at(render(QStringLiteral("%1_start").arg(QLatin1String(GetParam().name))), 60, 60), kHost, 0);
    // Skipped for noDelay, where delayMs - 1 would be a negative time.
    if (GetParam().delayMs > 0) {
        running.front()->setCurrentTime(GetParam().delayMs - 1);
        EXPECT_NEAR(scaleOf(view->presentationTransform()), 0.01, 1e-12);
    }
    // Then it springs, past full size, and settles at full size.
    running.front()->setCurrentTime(GetParam().delayMs + 100);
    // 100 ms into the spring the scale must already exceed 0.3, and at 250 ms it passes 1.0: the
    // overshoot that damping 0.5 allows.
    EXPECT_GT(scaleOf(view->presentationTransform()), 0.3);
    running.front()->setCurrentTime(GetParam().delayMs + 250);
    EXPECT_GT(scaleOf(view->presentationTransform()), 1.0);
    running.front()->setCurrentTime(GetParam().delayMs + 400);
    const QImage middle = render(QStringLiteral("%1_middle").arg(QLatin1String(GetParam().name)));
    EXPECT_COLOR_NEAR(at(middle, 100, 100), kRed, 0);
    // delayMs + 800 is the end of the 0.8 s spring; processEvents lets the finish be handled
    // before the model transform is checked as the identity.
    running.front()->setCurrentTime(GetParam().delayMs + 800);
    processEvents();
    EXPECT_TRUE(view->presentationTransform().isIdentity());
    EXPECT_TRUE(view->transform().isIdentity());
    // The pixel just inside the top-left corner turns red only once the image is back at full
    // size.
    EXPECT_COLOR_NEAR(at(render(), 51, 51), kRed, 0);
}

INSTANTIATE_TEST_SUITE_P(Delays, UIImageViewXPopIn,
                         ::testing::Values(PopInCase{"defaultDelay", [](UIImageViewX&) {}, 400},
                                           PopInCase{"noDelay", [](UIImageViewX& v) { v.setPopInDelay(0); }, 0},
                                           PopInCase{"shortDelay", [](UIImageViewX& v) { v.setPopInDelay(0.2); }, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIImageViewXTest, PulseAndPopInRunTogether)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setPulseDelay(0.3);
    view->setPopIn(true);
    view->awakeFromNib();
    const auto running = animations(*view);
    // One animation per feature: the pulse and the pop-in are separate springs.
    ASSERT_EQ(running.size(), 2u);
    // The pulse was started first; it adds nothing to the pop-in's travel.
    EXPECT_EQ(running[0]->parameters().duration, 1.0);
    EXPECT_EQ(running[1]->parameters().duration, 0.8);
    EXPECT_NEAR(scaleOf(view->presentationTransform()), 0.01, 1e-12);
    // Moving the pulse 700 ms forward leaves the view at the pop-in's 0.01 scale, so the pulse
    // does not overwrite the pop-in's presentation.
    running[0]->setCurrentTime(700);
    EXPECT_NEAR(scaleOf(view->presentationTransform()), 0.01, 1e-12);
}

TEST_F(UIImageViewXTest, AwakesOnlyOnce)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setPopIn(true);
    view->awakeFromNib();
    view->awakeFromNib();
    // A second awakeFromNib must not start a second pop-in.
    EXPECT_EQ(animations(*view).size(), 1u);
}

TEST_F(UIImageViewXTest, WithAnimationsOffThePopInEndsAtOnce)
{
    // Switched off again after the fixture turned it on, so both requested effects must resolve at
    // once without creating any animation.
    ui::setAnimationsEnabled(false);
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setPopIn(true);
    view->setPulseDelay(0.3);
    view->awakeFromNib();
    EXPECT_TRUE(animations(*view).empty());
    EXPECT_TRUE(view->presentationTransform().isIdentity());
    EXPECT_EQ(view->graphicsEffect(), nullptr);
}

TEST_F(UIImageViewXTest, ResizingLaysNothingOut)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setCornerRadius(8);
    view->setTransform(QTransform::fromScale(0.5, 0.5));
    // Resizing keeps the transform and the corner radius, and does not turn on clipping.
    view->resize(40, 70);
    EXPECT_EQ(view->transform(), QTransform::fromScale(0.5, 0.5));
    EXPECT_EQ(view->layer().cornerRadius(), 8);
    EXPECT_FALSE(view->layer().masksToBounds());
}

// clips and opacity choose the settings; shadow is whether a shadow is expected.
struct ShadowCase {
    const char* name;
    bool clips;
    double opacity;
    bool shadow;
};

class UIImageViewXShadow : public UIImageViewXTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(UIImageViewXShadow, CastOnlyWhenClippedAndOpaque)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setImage(square(kRed, 100));
    view->setCornerRadius(20);
    view->setShadowColor(kBlack);
    view->setShadowRadius(0);
    // Radius 0 keeps the shadow edge sharp; with offset 10 it forms a band from y 150 to 160 under
    // the view, and (100, 155) lies inside it.
    view->setShadowOffsetY(10);
    view->setClipsToBounds(GetParam().clips);
    view->setShadowOpacity(GetParam().opacity);
    const QImage image = render(QString::fromLatin1(GetParam().name));
    EXPECT_COLOR_NEAR(at(image, 100, 155), GetParam().shadow ? kBlack : kHost, 0);
    // With its shadow the image is rounded to the same outline; without, square.
    EXPECT_COLOR_NEAR(at(image, 51, 51), GetParam().shadow ? kHost : kRed, 0);
    EXPECT_COLOR_NEAR(at(image, 100, 100), kRed, 0);
}

// A negative opacity behaves like zero: no shadow and a square image.
INSTANTIATE_TEST_SUITE_P(Settings, UIImageViewXShadow,
                         ::testing::Values(ShadowCase{"clippedOpaque", true, 1, true},
                                           ShadowCase{"notClipped", false, 1, false},
                                           ShadowCase{"noOpacity", true, 0, false},
                                           ShadowCase{"negativeOpacity", true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIImageViewXTest, BorderAndCornersShowAtOnce)
{
    auto* view = place<UIImageViewX>(QRect(50, 50, 100, 100));
    view->setImage(square(kRed, 100));
    view->setBorderColor(kBlue);
    view->setBorderWidth(3);
    view->setCornerRadius(10);
    EXPECT_FALSE(view->layer().masksToBounds());
    const QImage image = render(QStringLiteral("bordered"));
    // x 51 lies within the 3 px border that starts at x 50, and x 60 is well inside it; sampling
    // at y 100, mid-edge, keeps the 10 px corner rounding out of play.
    EXPECT_COLOR_NEAR(at(image, 51, 100), kBlue, 0);
    EXPECT_COLOR_NEAR(at(image, 60, 100), kRed, 0);
}

// ---------------------------------------------------------------- UILabelX

struct RotationCase {
    // degrees is what the setter takes; radians is the expected angle for the matrix terms.
    const char* name;
    double degrees;
    double radians;
};

class UILabelXRotation : public PixelTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(UILabelXRotation, ReplacesTheTransformByThePureRotation)
{
    UILabelX label;
    // Starts from a 3x scale so the test shows the scale is discarded, not combined with the
    // rotation.
    label.setTransform(QTransform::fromScale(3, 3));
    label.setRotationAngle(GetParam().degrees);
    const QTransform t = label.transform();
    const double r = GetParam().radians;
    // The matrix terms must be exactly cos and -sin, sin and cos of the angle, with no scale left
    // over.
    EXPECT_DOUBLE_EQ(t.m11(), std::cos(r));
    EXPECT_DOUBLE_EQ(t.m12(), std::sin(r));
    EXPECT_DOUBLE_EQ(t.m21(), -std::sin(r));
    EXPECT_DOUBLE_EQ(t.m22(), std::cos(r));
    EXPECT_EQ(t.dx(), 0);
    EXPECT_EQ(t.dy(), 0);
    EXPECT_EQ(label.rotationAngle(), GetParam().degrees);
}

// fullTurn compares with cos and sin of 2 pi, not with exact 1 and 0, so rounding in the angle
// conversion stays within EXPECT_DOUBLE_EQ's tolerance.
INSTANTIATE_TEST_SUITE_P(Angles, UILabelXRotation,
                         ::testing::Values(RotationCase{"ninety", 90, 3.141592653589793 / 2},
                                           RotationCase{"zero", 0, 0},
                                           RotationCase{"minusFortyFive", -45, -3.141592653589793 / 4},
                                           RotationCase{"fullTurn", 360, 2 * 3.141592653589793}),
                         [](const auto& info) { return std::string(info.param.name); });

class UILabelXTest : public PixelTest {};

TEST_F(UILabelXTest, ZeroDegreesIsTheIdentity)
{
    // Returning to zero after another angle must give the identity, not leave a trace of the
    // earlier rotation.
    UILabelX label;
    label.setRotationAngle(90);
    label.setRotationAngle(0);
    EXPECT_TRUE(label.transform().isIdentity());
}

TEST_F(UILabelXTest, LayerSettingsTakeEffectAtOnce)
{
    UILabelX label;
    // The label starts with no graphics effect and a layer shadow offset of (0, -3).
    EXPECT_EQ(label.graphicsEffect(), nullptr);
    EXPECT_EQ(label.layer().shadowOffset(), QSizeF(0, -3));
    label.setShadowOffsetLayer(QSizeF(3, 5));
    EXPECT_EQ(label.layer().shadowOffset(), QSizeF(3, 5));
    label.setShadowOpacity(0.25);
    // Opacity is stored as a float, hence the 0.25f comparison.
    EXPECT_EQ(label.layer().shadowOpacity(), 0.25f);
    label.setShadowColorLayer(kBlack);
    EXPECT_EQ(label.layer().shadowColor(), kBlack);
    label.setShadowRadius(2);
    EXPECT_EQ(label.layer().shadowRadius(), 2);
    label.setCornerRadius(4);
    EXPECT_EQ(label.layer().cornerRadius(), 4);
    // Setting a corner radius must not turn on clipping to the bounds.
    EXPECT_FALSE(label.layer().masksToBounds());
    label.setBorderWidth(1);
    label.setBorderColor(kRed);
    EXPECT_EQ(label.layer().borderWidth(), 1);
    EXPECT_EQ(label.layer().borderColor(), kRed);
}

TEST_F(UILabelXTest, ARotatedLabelIsDrawnTurned)
{
    // The 100 by 20 band at (100, 140) has its centre at (150, 150).
    auto* label = place<UILabelX>(QRect(100, 140, 100, 20));
    label->setBackgroundColor(kRed);
    label->setRotationAngle(90);
    const QImage image = render(QStringLiteral("rotated"));
    // Turned about its centre (150, 150): it now stands upright.
    EXPECT_COLOR_NEAR(at(image, 150, 110), kRed, 0);
    EXPECT_COLOR_NEAR(at(image, 150, 190), kRed, 0);
    // After a quarter turn the band spans x 140 to 160 and y 100 to 200, so (110, 150), red before
    // the turn, now shows the host.
    EXPECT_COLOR_NEAR(at(image, 110, 150), kHost, 0);
}

TEST_F(UILabelXTest, AShadowIsCastByTheText)
{
    auto* label = place<UILabelX>(QRect(50, 50, 200, 60));
    QFont font = label->font();
    font.setPixelSize(40);
    label->setFont(font);
    // A full-block glyph at 40 px gives a large solid shape to cast the shadow.
    label->setText(QStringLiteral("█"));
    label->setShadowColorLayer(kBlue);
    label->setShadowOffsetLayer(QSizeF(0, 0));
    label->setShadowRadius(6);
    label->setShadowOpacity(1);
    const QImage image = render(QStringLiteral("textShadow"));
    // Around the glyph the shadow tints the window; far from it nothing does.
    bool tinted = false;
    // Row 48 lies two pixels above the label's top edge; the blur of radius 6 must spill there. A
    // rise in blue by more than 3, or a fall in red by more than 20, counts as tint.
    for (int x = 50; x < 250 && !tinted; ++x)
        tinted = at(image, x, 48).blue() > kHost.blue() + 3 || at(image, x, 48).red() < kHost.red() - 20;
    EXPECT_TRUE(tinted);
    // Far below and to the right of the label no shadow reaches.
    EXPECT_COLOR_NEAR(at(image, 245, 200), kHost, 0);
}

// ---------------------------------------------------------------- UISliderX

struct ThumbCase {
    const char* name;
    std::function<void(UISliderX&, const QIcon& a, const QIcon& b)> settings;
    int normal;      // 0 none, 1 A, 2 B
    int highlighted; // 0 none, 1 A, 2 B
};

class UISliderXThumbs : public PixelTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(UISliderXThumbs, NormalAndHighlightedImages)
{
    const QIcon a = square(kRed);
    const QIcon b = square(kBlue);
    // The slider's vertical centre is y 120, the row the thumb colour is read from.
    auto* slider = place<UISliderX>(QRect(20, 100, 260, 40));
    GetParam().settings(*slider, a, b);
    // Maps a case code to the cache key of its expected icon; key comparisons below are made only
    // for non-null codes, since a null icon has no image to identify it.
    auto key = [&](int which) { return which == 0 ? QIcon().cacheKey() : (which == 1 ? a : b).cacheKey(); };
    const QIcon normal = slider->thumbImageForState(UISliderX::ControlState::Normal);
    const QIcon highlighted = slider->thumbImageForState(UISliderX::ControlState::Highlighted);
    EXPECT_EQ(normal.isNull(), GetParam().normal == 0);
    EXPECT_EQ(highlighted.isNull(), GetParam().highlighted == 0);
    if (GetParam().normal != 0) {
        EXPECT_EQ(normal.cacheKey(), key(GetParam().normal));
    }
    if (GetParam().highlighted != 0) {
        EXPECT_EQ(highlighted.cacheKey(), key(GetParam().highlighted));
    }

    // What the thumb shows at rest and while held.
    auto thumbColor = [&](const QString& state) {
        const QImage image = render(state);
        for (int x = 20; x < 280; ++x)
            for (const QColor& c : {kRed, kBlue})
                if (near(at(image, x, 120), c, 0))
                    return c;
        return QColor();
    };
    // Indexed by the case codes: 0 none, 1 red (a), 2 blue (b).
    const QColor colors[] = {QColor(), kRed, kBlue};
    EXPECT_EQ(thumbColor(QStringLiteral("%1_normal").arg(QLatin1String(GetParam().name))), colors[GetParam().normal]);
    // Holding the slider down switches it to the highlighted state, and update schedules the
    // repaint that the next render captures.
    slider->setSliderDown(true);
    slider->update();
    EXPECT_EQ(thumbColor(QStringLiteral("%1_held").arg(QLatin1String(GetParam().name))),
              colors[GetParam().highlighted]);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, UISliderXThumbs,
    ::testing::Values(
        ThumbCase{"none", [](UISliderX&, const QIcon&, const QIcon&) {}, 0, 0},
        ThumbCase{"thumbOnly", [](UISliderX& s, const QIcon& a, const QIcon&) { s.setThumbImage(a); }, 1, 1},
        ThumbCase{"thumbThenHighlighted",
                  [](UISliderX& s, const QIcon& a, const QIcon& b) {
                      s.setThumbImage(a);
                      s.setThumbHighlightedImage(b);
                  },
                  1, 2},
        ThumbCase{"highlightedCleared",
                  [](UISliderX& s, const QIcon& a, const QIcon& b) {
                      // Clearing the highlighted image falls back to the normal thumb for the held
                      // state, case 1, 1.
                      s.setThumbImage(a);
                      s.setThumbHighlightedImage(b);
                      s.setThumbHighlightedImage(QIcon());
                  },
                  1, 1},
        ThumbCase{"highlightedOnly", [](UISliderX& s, const QIcon&, const QIcon& b) { s.setThumbHighlightedImage(b); },
                  0, 2},
        ThumbCase{"thumbCleared",
                  [](UISliderX& s, const QIcon& a, const QIcon&) {
                      // Clearing the normal image clears both states, case 0, 0, unlike
                      // highlightedOnly, where the held image survives.
                      s.setThumbImage(a);
                      s.setThumbImage(QIcon());
                  },
                  0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- UIViewControllerX

struct StatusBarCase {
    const char* name;
    bool light;
    UIViewControllerX::StatusBarStyle style;
    // The integer the style converts to, which is also what the window property must hold.
    int value;
};

class UIViewControllerXStatusBar : public testsupport::UiTest, public ::testing::WithParamInterface<StatusBarCase> {};

TEST_P(UIViewControllerXStatusBar, AnswersTheStyleAndShowsItOnTheWindow)
{
    QWidget window;
    // The window is the parent and owns the controller, so it is deleted with the stack-allocated
    // window.
    auto* screen = new UIViewControllerX(&window);
    if (GetParam().light)
        screen->setLightStatusBar(true);
    EXPECT_EQ(screen->preferredStatusBarStyle(), GetParam().style);
    EXPECT_EQ(static_cast<int>(screen->preferredStatusBarStyle()), GetParam().value);
    window.show();
    processEvents();
    // The style reaches the window as an integer property only once the screen has been shown and
    // events have been processed.
    EXPECT_EQ(window.property(UIViewControllerX::kStatusBarStyleProperty).toInt(), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UIViewControllerXStatusBar,
    ::testing::Values(StatusBarCase{"default", false, UIViewControllerX::StatusBarStyle::Default, 0},
                      StatusBarCase{"light", true, UIViewControllerX::StatusBarStyle::LightContent, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test with no fixture, so it calls QApplication::processEvents directly.
TEST(UIViewControllerXTest, AChangeIsSeenWhenTheScreenIsNextShown)
{
    QWidget window;
    auto* screen = new UIViewControllerX(&window);
    window.show();
    QApplication::processEvents();
    screen->setLightStatusBar(true);
    // A change made while already shown is not published at once; the property keeps the old 0.
    EXPECT_EQ(window.property(UIViewControllerX::kStatusBarStyleProperty).toInt(), 0);
    screen->hide();
    screen->show();
    // Hiding and showing the screen publishes the new style, 1 for light content.
    EXPECT_EQ(window.property(UIViewControllerX::kStatusBarStyleProperty).toInt(), 1);
}

} // namespace
