#pragma once

namespace platform {

// What one press on a table row turns into, decided from the pointer's path
// alone: a tap (it never left the start distance), a scroll (it left mostly up
// or down) or a swipe (it left mostly sideways on a row that may be swiped).
// A swipe reveals the row's trailing action by the distance dragged left; on
// release the action stays open only when at least half of it shows, so a
// short or rightward drag leaves the row closed.
class RowDrag {
public:
    enum class Kind { Undecided, Scroll, Swipe };

    // startReveal is how much of the action already showed at the press (an open row).
    RowDrag(int x, int y, int startDistance, bool canSwipe, int actionWidth, int startReveal = 0);

    void moveTo(int x, int y);

    Kind kind() const { return m_kind; }
    bool isTap() const { return m_kind == Kind::Undecided; }
    // How far the content should scroll from where it was at the press (up is positive).
    int scrollDistance() const;
    // How much of the action shows now, within [0, actionWidth].
    int reveal() const;
    // Whether the action stays open once the pointer lets go.
    bool opensOnRelease() const;

private:
    int m_startX;
    int m_startY;
    int m_x;
    int m_y;
    int m_startDistance;
    bool m_canSwipe;
    int m_actionWidth;
    int m_startReveal;
    Kind m_kind = Kind::Undecided;
};

} // namespace platform
