#pragma once

#include <string>
#include <vector>

namespace platform {

// Impact haptics have no desktop counterpart; the generator records each
// request so that screens can be checked for the feedback they give.
class ImpactFeedbackGenerator {
public:
    enum class Style { Light, Medium, Heavy };
    explicit ImpactFeedbackGenerator(Style style) : m_style(style) {}
    void impactOccurred() const;

    static std::vector<Style>& recorded();

private:
    Style m_style;
};

// The review prompt never interrupts the user here: the request is recorded.
class ReviewPrompt {
public:
    static void requestReview();
    static int& requestCount();
};

} // namespace platform
