/*
 * Keeps fractional frames for widgets and animates them in blocks. setFrame stores the exact
 * rectangle as a dynamic property and gives the widget its rounded geometry. frame() reads the
 * stored rectangle back while the geometry still matches it. While animate() runs its callback,
 * one global pointer redirects setFrame into a list of start and end pairs. Each pair then becomes
 * a QVariantAnimation in one parallel group that rewrites the frame on every step.
 */
#include "platform/qt/views/View.h"

#include "platform/qt/views/Animation.h"

#include <QCoreApplication>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>
#include <vector>

namespace platform {

namespace {
// Name of the dynamic property holding the exact QRectF last applied.
constexpr const char* kFrame = "_viewFrame";

struct PendingFrame {
    // A QPointer, so a widget deleted before its animation step is skipped rather than touched.
    QPointer<QWidget> widget;
    QRectF from;
    QRectF to;
};
// While an animation block runs, frame changes are collected instead of applied.
std::vector<PendingFrame>* g_collecting = nullptr;

QRect roundedGeometry(const QRectF& frame)
{
    // Position rounds to nearest, size rounds up and never below zero: (10.4, 20.6, 99.2, 0.5)
    // becomes (10, 21, 100, 1).
    return QRect(static_cast<int>(std::lround(frame.x())), static_cast<int>(std::lround(frame.y())),
                 std::max(0, static_cast<int>(std::ceil(frame.width()))),
                 std::max(0, static_cast<int>(std::ceil(frame.height()))));
}

void applyFrame(QWidget* widget, const QRectF& frame)
{
    widget->setProperty(kFrame, frame);
    widget->setGeometry(roundedGeometry(frame));
}
} // namespace

QRectF View::frame(const QWidget* widget)
{
    if (!widget)
        return {};
    // The exact frame last set, unless a layout has moved the widget since.
    const QVariant v = widget->property(kFrame);
    // Checked through the same rounding, so a stored (10.4, 20.6, …) still matches geometry (10,
    // 21, …).
    if (v.isValid() && roundedGeometry(v.toRectF()) == widget->geometry())
        return v.toRectF();
    return QRectF(widget->geometry());
}

void View::setFrame(QWidget* widget, const QRectF& frame)
{
    if (!widget)
        return;
    if (g_collecting) {
        // The start value is the frame applied now; nothing set earlier in the same block has been
        // applied yet.
        g_collecting->push_back({widget, View::frame(widget), frame});
        return;
    }
    applyFrame(widget, frame);
}

void View::animate(double seconds, double delay, const std::function<void()>& animations,
                   std::function<void(bool finished)> completion)
{
    std::vector<PendingFrame> frames;
    g_collecting = &frames;
    animations();
    // Cleared right after the callback, so setFrame calls outside it apply at once again.
    g_collecting = nullptr;

    const int duration = Animation::duration(static_cast<int>(seconds * 1000));
    // A result of zero or less from Animation::duration skips the animation entirely.
    if (duration <= 0) {
        // Nothing to watch move: the frames take their end values and the
        // completion runs on the main loop after the delay, as it would at the end.
        QTimer::singleShot(Animation::duration(static_cast<int>(delay * 1000)), QCoreApplication::instance(),
                           [frames = std::move(frames), completion = std::move(completion)] {
                               for (const auto& f : frames)
                                   if (f.widget)
                                       applyFrame(f.widget, f.to);
                               if (completion)
                                   completion(true);
                           });
        return;
    }
    auto* group = new QParallelAnimationGroup;
    for (const auto& f : frames) {
        // Each animation is a child of the group and runs from the collected start to the end
        // frame with InOutQuad easing.
        auto* anim = new QVariantAnimation(group);
        anim->setDuration(duration);
        anim->setStartValue(f.from);
        anim->setEndValue(f.to);
        anim->setEasingCurve(QEasingCurve::InOutQuad);
        QPointer<QWidget> w = f.widget;
        QObject::connect(anim, &QVariantAnimation::valueChanged, anim, [w](const QVariant& v) {
            if (w)
                applyFrame(w, v.toRectF());
        });
        // On finishing, the exact end frame is applied again, so the stored rectangle is the
        // target rather than the last interpolated step.
        QObject::connect(anim, &QVariantAnimation::finished, anim, [w, to = f.to] {
            if (w)
                applyFrame(w, to);
        });
        group->addAnimation(anim);
    }
    if (frames.empty()) {
        // Nothing to animate: the completion still comes after the duration.
        auto* pause = new QVariantAnimation(group);
        pause->setDuration(duration);
        pause->setStartValue(0.0);
        pause->setEndValue(1.0);
        group->addAnimation(pause);
    }
    // finished is passed as true on this path and the immediate one alike.
    QObject::connect(group, &QParallelAnimationGroup::finished, group, [completion = std::move(completion)] {
        if (completion)
            completion(true);
    });
    // The group is the timer's context, so deleting it first cancels the start. DeleteWhenStopped
    // frees it and its animations once it ends. A delay of 0.25 s waits 250 ms.
    QTimer::singleShot(static_cast<int>(delay * 1000), group,
                       [group] { group->start(QAbstractAnimation::DeleteWhenStopped); });
}

} // namespace platform
