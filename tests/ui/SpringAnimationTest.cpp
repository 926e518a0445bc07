/*
 * Tests the spring timing curve and the animations built on it. The parameterised curve cases
 * check that progress is pinned to 0 at or before the start and to 1 at or after the end, and
 * whether each damping rises above the target. The fixture cases switch animations on and drive a
 * paused animation by hand through its delay to its end; the last cases check the immediate path
 * taken while animations are off.
 */
#include "ui/SpringAnimation.h"
#include "ui/AnimationTiming.h"

#include "tests/support/UiTest.h"

#include <QObject>

#include <algorithm>
#include <vector>

namespace {

// One damping case; `overshoots` says whether any sampled point may rise above 1.
struct CurveCase {
    const char* name;
    double damping;
    double velocity;
    bool overshoots;
};

class SpringCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(SpringCurve, StartsAtRestEndsOnTheTarget)
{
    const auto& c = GetParam();
    EXPECT_EQ(ui::SpringAnimation::progress(0, c.damping, c.velocity, 0.8), 0.0);
    EXPECT_EQ(ui::SpringAnimation::progress(1, c.damping, c.velocity, 0.8), 1.0);
    EXPECT_EQ(ui::SpringAnimation::progress(-0.5, c.damping, c.velocity, 0.8), 0.0);
    EXPECT_EQ(ui::SpringAnimation::progress(1.5, c.damping, c.velocity, 0.8), 1.0);
    double highest = 0;
    // Samples the 999 points strictly inside the run; the ends are checked exactly above.
    for (int i = 1; i < 1000; ++i)
        highest = std::max(highest, ui::SpringAnimation::progress(i / 1000.0, c.damping, c.velocity, 0.8));
    // The 1e-6 margin keeps rounding noise at critical damping from counting as an overshoot.
    EXPECT_EQ(highest > 1.0 + 1e-6, c.overshoots) << "highest " << highest;
    // Settled near the target well before the end.
    EXPECT_NEAR(ui::SpringAnimation::progress(0.95, c.damping, c.velocity, 0.8), 1.0, 0.01);
}

// Naming each instance after its case puts "popIn", "critical" and so on in the test output.
INSTANTIATE_TEST_SUITE_P(Dampings, SpringCurve,
                         ::testing::Values(CurveCase{"popIn", 0.5, 0, true}, CurveCase{"pulse", 0.4, 0, true},
                                           CurveCase{"critical", 1.0, 0, false}, CurveCase{"overdamped", 2.0, 0, false},
                                           CurveCase{"zeroDamping", 0.0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpringCurveTest, SmallerDampingOvershootsFurther)
{
    auto highest = [](double damping) {
        double h = 0;
        for (int i = 1; i < 1000; ++i)
            h = std::max(h, ui::SpringAnimation::progress(i / 1000.0, damping, 0, 1));
        return h;
    };
    // The peak must grow as damping falls: 0.4 above 0.5 above 0.8.
    EXPECT_GT(highest(0.4), highest(0.5));
    EXPECT_GT(highest(0.5), highest(0.8));
}

class SpringAnimationTest : public testsupport::UiTest {
protected:
    // These cases watch the animations run; the fixture starts with them off.
    void SetUp() override
    {
        UiTest::SetUp();
        // Switched on after the base setup, which leaves animations off.
        ui::setAnimationsEnabled(true);
    }
};

TEST_F(SpringAnimationTest, WaitsForItsDelayThenRuns)
{
    QObject owner;
    std::vector<double> steps;
    bool finished = false;
    auto* a = ui::SpringAnimation::animate(
        &owner, {0.8, 0.4, 0.5, 0, true}, [&](double p) { steps.push_back(p); }, [&] { finished = true; });
    ASSERT_NE(a, nullptr);
    // Paused so that setCurrentTime alone moves the animation and every step can be checked.
    a->pause();
    EXPECT_EQ(a->totalDuration(), 1200);
    // No step is expected before 400 ms of the 1200 ms total.
    a->setCurrentTime(399);
    EXPECT_TRUE(steps.empty());
    a->setCurrentTime(600);
    ASSERT_FALSE(steps.empty());
    EXPECT_GT(steps.back(), 0.0);
    a->resume();
    a->setCurrentTime(1200);
    EXPECT_EQ(steps.back(), 1.0);
    EXPECT_TRUE(finished);
}

TEST_F(SpringAnimationTest, OffMeansAtOnce)
{
    ui::setAnimationsEnabled(false);
    EXPECT_EQ(ui::animationDuration(0.8), 0);
    QObject owner;
    std::vector<double> steps;
    bool finished = false;
    auto* a = ui::SpringAnimation::animate(
        &owner, {0.8, 0.4, 0.5, 0, true}, [&](double p) { steps.push_back(p); }, [&] { finished = true; });
    // While animations are off, no animation object is made: the step runs once with 1.0 and the
    // completion runs at once.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(steps, std::vector<double>{1.0});
    EXPECT_TRUE(finished);
    // Nothing is left parented to the owner.
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST(AnimationTimingTest, DurationsInMilliseconds)
{
    EXPECT_EQ(ui::animationDuration(0.35), 350);
    EXPECT_EQ(ui::animationDuration(0), 0);
    EXPECT_EQ(ui::animationDuration(-1), 0);
}

} // namespace
