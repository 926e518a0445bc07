#pragma once

namespace platform {

// The device's main screen, in points. The desktop window takes this size at
// start; tests set it to try other devices.
class Screen {
public:
    struct Size {
        double width;
        double height;
    };
    static Screen& mainScreen();

    Size bounds() const { return m_bounds; }
    void setBounds(Size bounds) { m_bounds = bounds; }

    static constexpr Size defaultSize() { return {390.0, 844.0}; }

private:
    Size m_bounds = defaultSize();
};

} // namespace platform
