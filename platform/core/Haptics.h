#pragma once

namespace platform {

// Impact haptics, as a phone plays them under a finger. Screens play them
// through the services object; a desktop has no haptic engine, so the
// application's own haptics do nothing and tests put a recorder in their place.
class Haptics {
public:
    enum class Impact { Light, Medium, Heavy };

    virtual ~Haptics() = default;
    virtual void impactOccurred(Impact style) = 0;
};

} // namespace platform
