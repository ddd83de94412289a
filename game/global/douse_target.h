#pragma once

namespace game {

// The side of a fire that water calls, on the object that the tag "fire_root" names. A
// negative amount means the fire's own strength per hit.
class DouseTarget {
public:
    virtual ~DouseTarget() = default;
    virtual void douse(double amount = -1.0) = 0;
};

}  // namespace game
