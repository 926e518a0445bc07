#include "platform/core/Services.h"

#include "platform/core/Haptics.h"
#include "platform/core/LocalAppServices.h"
#include "platform/core/ManualMainQueue.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/SystemClock.h"

namespace platform {

namespace {

// A desktop has no haptic engine.
class SilentHaptics final : public Haptics {
public:
    void impactOccurred(Impact /*style*/) override {}
};

// The review prompt never interrupts the user here.
class SilentReviewPrompt final : public ReviewPrompt {
public:
    void requestReview() override {}
};

// Created on first use and kept until exit, so every Services pointing into it stays valid.
struct BuiltIn {
    SystemClock clock;
    ManualMainQueue mainQueue;
    SilentHaptics haptics;
    SilentReviewPrompt reviewPrompt;
    LocalAppServices appServices;
};

BuiltIn& builtIn()
{
    static BuiltIn parts;
    return parts;
}

// Returned by reference so install can assign through the same static.
Services*& installed()
{
    static Services* services = nullptr;
    return services;
}

} // namespace

Services::Services()
    : m_clock(&builtIn().clock), m_mainQueue(&builtIn().mainQueue), m_haptics(&builtIn().haptics),
      m_reviewPrompt(&builtIn().reviewPrompt), m_appServices(&builtIn().appServices)
{
}

Services& Services::current()
{
    if (Services* services = installed())
        return *services;
    // Built on the first call made while nothing is installed; its parts are the BuiltIn ones.
    static Services standIns;
    return standIns;
}

Services* Services::install(Services* services)
{
    Services* previous = installed();
    installed() = services;
    return previous;
}

} // namespace platform
