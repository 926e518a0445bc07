/*
 * Plays nothing. Each impact style is appended to a process-wide list, and each review request
 * bumps a process-wide counter, both in function-local statics.
 */
#include "platform/core/Haptics.h"

namespace platform {

void ImpactFeedbackGenerator::impactOccurred() const
{
    recorded().push_back(m_style);
}

std::vector<ImpactFeedbackGenerator::Style>& ImpactFeedbackGenerator::recorded()
{
    static std::vector<Style> r;
    return r;
}

void ReviewPrompt::requestReview()
{
    ++requestCount();
}

int& ReviewPrompt::requestCount()
{
    static int count = 0;
    return count;
}

} // namespace platform
