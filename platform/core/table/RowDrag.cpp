#include "platform/core/table/RowDrag.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

RowDrag::RowDrag(int x, int y, int startDistance, bool canSwipe, int actionWidth, int startReveal)
    : m_startX(x), m_startY(y), m_x(x), m_y(y), m_startDistance(std::max(1, startDistance)), m_canSwipe(canSwipe),
      m_actionWidth(std::max(0, actionWidth)), m_startReveal(std::clamp(startReveal, 0, m_actionWidth))
{
}

void RowDrag::moveTo(int x, int y)
{
    m_x = x;
    m_y = y;
    if (m_kind != Kind::Undecided)
        return;
    const int dx = std::abs(x - m_startX);
    const int dy = std::abs(y - m_startY);
    if (dx + dy < m_startDistance)
        return;
    // Once decided, the gesture keeps its kind: a swipe that wanders up does not scroll.
    m_kind = m_canSwipe && dx > dy ? Kind::Swipe : Kind::Scroll;
}

int RowDrag::scrollDistance() const
{
    return m_kind == Kind::Scroll ? m_startY - m_y : 0;
}

int RowDrag::reveal() const
{
    if (m_kind != Kind::Swipe)
        return m_startReveal;
    return std::clamp(m_startReveal + (m_startX - m_x), 0, m_actionWidth);
}

bool RowDrag::opensOnRelease() const
{
    // A tap on an open row closes it, and so does scrolling.
    if (m_kind != Kind::Swipe)
        return false;
    return m_actionWidth > 0 && reveal() * 2 >= m_actionWidth;
}

} // namespace platform
