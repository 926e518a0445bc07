#pragma once

namespace platform {

// A view that acts once the interface file has made it and written all its
// settings: the interface file sends it awakeFromNib then, once.
class AwakesFromNib {
public:
    virtual ~AwakesFromNib() = default;
    virtual void awakeFromNib() = 0;

protected:
    AwakesFromNib() = default;
    AwakesFromNib(const AwakesFromNib&) = default;
    AwakesFromNib& operator=(const AwakesFromNib&) = default;
};

} // namespace platform
