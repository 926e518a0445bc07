#pragma once

#include <QSequentialAnimationGroup>

#include <functional>

namespace ui {

// A spring animation as the phone runs them: after its delay, the animated
// value moves from where it stands to its target over the duration, as a
// damped spring that overshoots when the damping is below 1 and settles
// exactly on the target at the end. The value itself is the caller's: each
// step hands over the spring's progress (0 at the start, 1 at the end, beyond
// 1 while it overshoots).
class SpringAnimation : public QSequentialAnimationGroup {
    Q_OBJECT
public:
    struct Parameters {
        double duration = 0;        // seconds
        double delay = 0;           // seconds
        double damping = 1;         // ratio: below 1 the spring overshoots
        double initialVelocity = 0; // in targets per second
        bool allowsUserInteraction = false;
    };
    using Step = std::function<void(double progress)>;

    // Starts the animation, owned by `owner`; `finished` runs once it has
    // ended. With animations switched off, the last step and `finished` run at
    // once and no animation is made (nullptr).
    static SpringAnimation* animate(QObject* owner, const Parameters& parameters, Step step,
                                    std::function<void()> finished = {});

    const Parameters& parameters() const { return m_parameters; }

    // The spring's progress at `t` (0 to 1 across the duration).
    static double progress(double t, double damping, double initialVelocity, double duration);

private:
    SpringAnimation(QObject* owner, const Parameters& parameters);

    Parameters m_parameters;
};

} // namespace ui
