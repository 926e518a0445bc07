/*
 * m_requests starts at zero and only goes up, one for each requestReview call.
 */
#pragma once

#include "platform/core/ReviewPrompt.h"

namespace testsupport {

// Counts the review requests.
class RecordingReviewPrompt final : public platform::ReviewPrompt {
public:
    void requestReview() override { ++m_requests; }
    int requests() const { return m_requests; }

private:
    int m_requests = 0;
};

} // namespace testsupport
