#pragma once

namespace game {

// The hero's switches that services read without knowing the hero's class: the touch layer's
// Fly button follows the debug fly switch. The hero implements it.
class HeroSwitches {
public:
    virtual ~HeroSwitches() = default;
    // Flight may be used without the upgrade (a debug switch).
    virtual bool debug_fly_available() const = 0;
};

}  // namespace game
