/*
 * Keeps each impact style passed to impactOccurred, in call order, until clear() empties the list.
 */
#pragma once

#include "platform/core/Haptics.h"

#include <vector>

namespace testsupport {

// Notes every impact played, in order.
class RecordingHaptics final : public platform::Haptics {
public:
    void impactOccurred(Impact style) override { m_impacts.push_back(style); }
    const std::vector<Impact>& impacts() const { return m_impacts; }
    void clear() { m_impacts.clear(); }

private:
    std::vector<Impact> m_impacts;
};

} // namespace testsupport
