#pragma once

#include <map>

#include "engine/input/input_codes.h"
#include "engine/input/input_event.h"

namespace game {

// Turns analogue stick motion into single menu steps: pushing an axis to ACTIVATE gives one
// step and latches that axis until it comes back to RELEASE or nearer the centre. Each
// screen keeps its own instance; latches are per axis, not per gamepad.
class MenuStick {
public:
    static constexpr float ACTIVATE = 0.7f;
    static constexpr float RELEASE = 0.3f;

    // -1, 0 or 1 for a gamepad axis event on any axis; 0 for every other event.
    int step(const engine::InputEvent& event);
    // The step of the left stick's vertical (-1 up) or horizontal (-1 left) axis; 0 for other
    // axes, whose latches stay untouched.
    int vertical_step(const engine::InputEvent& event);
    int horizontal_step(const engine::InputEvent& event);

private:
    int axis_step(const engine::InputEvent& event, engine::JoyAxis axis);

    std::map<engine::JoyAxis, bool> _locked;
};

}  // namespace game
