/*
 * Reduces stick movement to menu steps with one latch per axis; the vertical and horizontal
 * methods filter by axis, then share step().
 */
#include "game/entities/gui/menu_stick.h"

#include <cmath>

namespace game {

int MenuStick::step(const engine::InputEvent& event) {
    if (event.type != engine::InputEventType::JOY_AXIS) return 0;
    // An axis not met before starts unlatched, as the map creates it false.
    bool& latched = _locked[event.joy_axis];
    const float value = event.axis_value;
    if (latched) {
        // The event that re-arms the axis gives no step.
        if (std::fabs(value) <= RELEASE) latched = false;
        return 0;
    }
    // Readings of 0.75, 0.5, 0.9, 0.2 and 0.8 in turn give 1, 0, 0, 0 and 1.
    if (value <= -ACTIVATE || value >= ACTIVATE) {
        latched = true;
        return value < 0.0f ? -1 : 1;
    }
    return 0;
}

int MenuStick::axis_step(const engine::InputEvent& event, engine::JoyAxis axis) {
    return event.type == engine::InputEventType::JOY_AXIS && event.joy_axis == axis ? step(event) : 0;
}

int MenuStick::vertical_step(const engine::InputEvent& event) { return axis_step(event, engine::JoyAxis::LEFT_Y); }
int MenuStick::horizontal_step(const engine::InputEvent& event) { return axis_step(event, engine::JoyAxis::LEFT_X); }

}  // namespace game
