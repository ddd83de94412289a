/*
 * Turns the drag of one finger into held movement actions and draws the stick. begin() fixes the
 * origin and runs a first drag(), drag() caps the offset, and update_directions() compares it with
 * the directions already held and sends just the changes through TouchButton::send_action(). A
 * negative touch index means idle: drag() then does nothing and _draw() shows the resting stick.
 */
#include "game/entities/gui/touch/touch_joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/draw_context.h"
#include "game/entities/gui/touch/touch_button.h"

namespace game {

namespace {

void send(const engine::Node& sender, const char* action, bool pressed) {
    TouchButton::send_action(sender, action, pressed);
}

const char* horizontal_action(int direction) { return direction < 0 ? "left" : "right"; }
const char* vertical_action(int direction) { return direction < 0 ? "up" : "crouch"; }

int sign_of(float v) { return v < 0.0f ? -1 : (v > 0.0f ? 1 : 0); }

}  // namespace

TouchJoystick::TouchJoystick(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::IGNORE);
}

void TouchJoystick::begin(int index, engine::Vec2 at) {
    touch_index_ = index;
    // Insets the zone so the whole base stays inside it. With base_radius 28 and a zone from x = 0
    // to 200, a touch at 10 gets its origin at 29, and the offset of -19 presses "left" at once.
    // std::clamp needs lo <= hi, hence the tests below.
    const engine::Rect2 inner = zone().grow(-(base_radius + 1.0f));
    const engine::Vec2 lo = inner.position;
    const engine::Vec2 hi = inner.position + inner.size;
    // A zone narrower than the base keeps the origin on its centre line.
    origin_ = {hi.x >= lo.x ? std::clamp(at.x, lo.x, hi.x) : lo.x + (hi.x - lo.x) / 2.0f,
               hi.y >= lo.y ? std::clamp(at.y, lo.y, hi.y) : lo.y + (hi.y - lo.y) / 2.0f};
    knob_ = at;
    drag(at);
}

void TouchJoystick::drag(engine::Vec2 at) {
    if (!is_active()) return;
    engine::Vec2 offset = at - origin_;
    // The cap comes before the thresholds, so max_travel must stay at 12 or more for the vertical
    // actions to be reachable.
    if (offset.length() > max_travel) offset = offset.limit_length(max_travel);
    knob_ = origin_ + offset;
    update_directions(offset);
}

void TouchJoystick::end() {
    touch_index_ = -1;
    // A zero offset is under both release limits, so whatever is held is released.
    update_directions({0.0f, 0.0f});
}

void TouchJoystick::update_directions(engine::Vec2 offset) {
    int horizontal = horizontal_;
    // A held direction survives down to 3.6 pixels but needs 6 to begin, so an offset of 4 keeps
    // "right" without starting it. A change of sign drops it, and the next block can press the
    // opposite in the same call.
    if (horizontal != 0 && (std::abs(offset.x) < HORIZONTAL_THRESHOLD * RELEASE_RATIO || sign_of(offset.x) != horizontal)) {
        horizontal = 0;
    }
    if (horizontal == 0) {
        if (offset.x <= -HORIZONTAL_THRESHOLD) horizontal = -1;
        if (offset.x >= HORIZONTAL_THRESHOLD) horizontal = 1;
    }

    // An exact diagonal counts as horizontal: equal offsets release "up" or "crouch".
    const bool vertical_dominates = std::abs(offset.y) > std::abs(offset.x);
    int vertical = vertical_;
    if (vertical != 0 && (std::abs(offset.y) < VERTICAL_THRESHOLD * RELEASE_RATIO || sign_of(offset.y) != vertical ||
                          !vertical_dominates)) {
        vertical = 0;
    }
    if (vertical == 0 && vertical_dominates) {
        if (offset.y <= -VERTICAL_THRESHOLD) vertical = -1;
        if (offset.y >= VERTICAL_THRESHOLD) vertical = 1;
    }

    if (horizontal != horizontal_) {
        // The old direction is released before the new one is pressed, so the stick never holds
        // opposites. The field changes last because it names what to release.
        if (horizontal_ != 0) send(*this, horizontal_action(horizontal_), false);
        if (horizontal != 0) send(*this, horizontal_action(horizontal), true);
        horizontal_ = horizontal;
    }
    if (vertical != vertical_) {
        if (vertical_ != 0) send(*this, vertical_action(vertical_), false);
        if (vertical_ < 0) send(*this, "interact", false);
        if (vertical != 0) send(*this, vertical_action(vertical), true);
        if (vertical < 0) send(*this, "interact", true);
        vertical_ = vertical;
    }
}

void TouchJoystick::_draw(engine::DrawContext& context) {
    const engine::Vec2 top_left = global_position();
    const auto faded = [this](float alpha) { return engine::Color{color.r, color.g, color.b, color.a * alpha}; };
    const int base = static_cast<int>(base_radius);
    const int knob = static_cast<int>(knob_radius);
    if (!is_active()) {
        // Already local to the control: a zone 100 pixels high puts the stick at y = 65.
        const engine::Vec2 rest = size() / 2.0f + engine::Vec2{0.0f, rest_offset_ratio * size().y};
        TouchButton::draw_pixel_circle(context, rest, base, faded(rest_alpha * 0.25f), faded(rest_alpha));
        TouchButton::draw_pixel_circle(context, rest, knob, faded(rest_alpha * 0.6f), faded(rest_alpha));
        return;
    }
    // Origin and knob are kept in screen coordinates; drawing is local.
    TouchButton::draw_pixel_circle(context, origin_ - top_left, base, faded(active_alpha * 0.2f), faded(active_alpha));
    TouchButton::draw_pixel_circle(context, knob_ - top_left, knob, faded(active_alpha * 0.85f), faded(0.95f));
}

}  // namespace game
