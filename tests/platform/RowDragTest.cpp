/*
 * Checks how a row drag turns a press and a path of moves into a tap, a sideways swipe that
 * reveals the row's actions, or a vertical scroll. It also checks the reveal, scroll distance and
 * open-on-release that the drag reports. Every case presses at (100, 200) and feeds points
 * relative to that press in order, so the reveal follows where the path ends, as in backAndForth.
 */
#include "platform/core/table/RowDrag.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::RowDrag;

namespace {

// Moves closer than this to the press leave the kind undecided, so a few pixels of jitter stay a
// tap.
constexpr int kStartDistance = 10;
// Reveal is clamped to this width. A row opens on release once the reveal reaches half of it: 40
// opens, 39 does not.
constexpr int kActionWidth = 80;

} // namespace

struct DragPathCase {
    std::string name;
    bool canSwipe;
    int startReveal;
    // Points relative to the press, in order.
    std::vector<std::pair<int, int>> path;
    RowDrag::Kind kind;
    int reveal;
    int scrollDistance;
    bool opens;

    friend void PrintTo(const DragPathCase& drag, std::ostream* stream) { *stream << drag.name; }
};

class RowDragTest : public ::testing::TestWithParam<DragPathCase> {};

TEST_P(RowDragTest, ThePathDecidesWhatThePressBecomes)
{
    const DragPathCase& drag = GetParam();
    // Reveal is the starting reveal minus the sideways move, kept between 0 and the action width.
    // An open row at 80 moved right by 20 ends at 60 and still opens; moved right by 50 it ends at
    // 30 and closes.
    RowDrag gesture(100, 200, kStartDistance, drag.canSwipe, kActionWidth, drag.startReveal);
    for (const auto& [dx, dy] : drag.path)
        gesture.moveTo(100 + dx, 200 + dy);
    EXPECT_EQ(gesture.kind(), drag.kind);
    EXPECT_EQ(gesture.isTap(), drag.kind == RowDrag::Kind::Undecided);
    EXPECT_EQ(gesture.reveal(), drag.reveal);
    // Scroll distance is the upward move, so dragging down by 30 gives -30 and up by 60 gives 60.
    EXPECT_EQ(gesture.scrollDistance(), drag.scrollDistance);
    EXPECT_EQ(gesture.opensOnRelease(), drag.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RowDragTest,
    ::testing::Values(
        DragPathCase{"stillIsATap", true, 0, {}, RowDrag::Kind::Undecided, 0, 0, false},
        DragPathCase{"jitterIsATap", true, 0, {{3, 2}, {-4, 1}, {2, -5}}, RowDrag::Kind::Undecided, 0, 0, false},
        DragPathCase{"leftPastHalfOpens", true, 0, {{-12, 0}, {-40, 2}}, RowDrag::Kind::Swipe, 40, 0, true},
        DragPathCase{"leftUnderHalfCloses", true, 0, {{-12, 0}, {-39, 0}}, RowDrag::Kind::Swipe, 39, 0, false},
        DragPathCase{"revealStopsAtTheActionWidth", true, 0, {{-300, 0}}, RowDrag::Kind::Swipe, kActionWidth, 0, true},
        DragPathCase{"rightRevealsNothing", true, 0, {{15, 0}, {120, 0}}, RowDrag::Kind::Swipe, 0, 0, false},
        DragPathCase{
            "backAndForthEndsWhereItLetsGo", true, 0, {{-70, 0}, {-10, 0}}, RowDrag::Kind::Swipe, 10, 0, false},
        DragPathCase{"mostlyUpScrolls", true, 0, {{-6, -9}, {-20, -60}}, RowDrag::Kind::Scroll, 0, 60, false},
        DragPathCase{"downScrollsBack", true, 0, {{0, 30}}, RowDrag::Kind::Scroll, 0, -30, false},
        DragPathCase{"sidewaysOnARowThatCannotSwipeScrolls", false, 0, {{-50, -4}}, RowDrag::Kind::Scroll, 0, 4, false},
        DragPathCase{
            "aSwipeThatWandersDoesNotScroll", true, 0, {{-15, 0}, {-60, 80}}, RowDrag::Kind::Swipe, 60, 0, true},
        DragPathCase{"openRowNudgedRightStaysOpen", true, kActionWidth, {{20, 0}}, RowDrag::Kind::Swipe, 60, 0, true},
        DragPathCase{"openRowDraggedRightCloses", true, kActionWidth, {{50, 0}}, RowDrag::Kind::Swipe, 30, 0, false},
        DragPathCase{"tapOnAnOpenRowCloses", true, kActionWidth, {}, RowDrag::Kind::Undecided, kActionWidth, 0, false},
        DragPathCase{"scrollingAnOpenRowCloses",
                     true,
                     kActionWidth,
                     {{0, -40}},
                     RowDrag::Kind::Scroll,
                     kActionWidth,
                     40,
                     false}),
    [](const ::testing::TestParamInfo<DragPathCase>& info) { return info.param.name; });
