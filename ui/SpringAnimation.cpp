#include "ui/SpringAnimation.h"

#include "ui/AnimationTiming.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The spring has settled to a thousandth of its travel when its time is up.
const double kSettleLog = std::log(1000.0);
} // namespace

SpringAnimation::SpringAnimation(QObject* owner, const Parameters& parameters)
    : QSequentialAnimationGroup(owner), m_parameters(parameters)
{
}

double SpringAnimation::progress(double t, double damping, double initialVelocity, double duration)
{
    if (!(t > 0))
        return 0.0;
    if (t >= 1)
        return 1.0;
    // Time runs in units of the whole duration; the velocity follows suit.
    const double v = initialVelocity * std::max(duration, 0.0);
    if (damping < 1) {
        const double zeta = std::max(damping, 0.01);
        const double omega = kSettleLog / zeta;
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        // Displacement from the target: starts at -1 with velocity v.
        const double a = -1.0;
        const double b = (v + zeta * omega * a) / omegaD;
        return 1.0 + std::exp(-zeta * omega * t) * (a * std::cos(omegaD * t) + b * std::sin(omegaD * t));
    }
    // Critically damped (and beyond): no overshoot from rest.
    const double omega = 9.23; // (1 + wt)e^-wt is a thousandth at t = 1
    const double a = -1.0;
    return 1.0 + (a + (v + omega * a) * t) * std::exp(-omega * t);
}

SpringAnimation* SpringAnimation::animate(QObject* owner, const Parameters& parameters, Step step,
                                          std::function<void()> finished)
{
    const int durationMs = animationDuration(parameters.duration);
    const int delayMs = animationDuration(parameters.delay);
    if (durationMs == 0 && delayMs == 0) {
        if (step)
            step(1.0);
        if (finished)
            finished();
        return nullptr;
    }
    auto* group = new SpringAnimation(owner, parameters);
    if (delayMs > 0)
        group->addPause(delayMs);
    auto* run = new QVariantAnimation;
    run->setDuration(std::max(durationMs, 1));
    run->setStartValue(0.0);
    run->setEndValue(1.0);
    const Parameters p = parameters;
    QObject::connect(run, &QVariantAnimation::valueChanged, group, [step, p](const QVariant& value) {
        if (step)
            step(progress(value.toDouble(), p.damping, p.initialVelocity, p.duration));
    });
    group->addAnimation(run);
    QObject::connect(group, &QAbstractAnimation::finished, group, [finished = std::move(finished)] {
        if (finished)
            finished();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}

} // namespace ui
