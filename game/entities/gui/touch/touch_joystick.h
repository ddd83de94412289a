#pragma once

#include "engine/math/color.h"
#include "engine/ui/control.h"

namespace game {

// A virtual stick: the offset of a finger from where it came down presses "left", "right",
// "up" (with "interact") and "crouch", with thresholds and a hysteresis so a wobbling finger
// does not flicker. It reads no touches itself; the touch layer calls begin(), drag(), end().
// Its rectangle is the zone it may be grabbed in.
class TouchJoystick : public engine::Control {
public:
    static constexpr float HORIZONTAL_THRESHOLD = 6.0f;
    static constexpr float VERTICAL_THRESHOLD = 12.0f;
    // A held direction lets go below this share of its threshold.
    static constexpr float RELEASE_RATIO = 0.6f;

    explicit TouchJoystick(std::string name = "Joystick");

    float base_radius = 28.0f;
    float knob_radius = 12.0f;
    float max_travel = 22.0f;
    engine::Color color = engine::Color::WHITE;
    float rest_alpha = 0.3f;
    float active_alpha = 0.7f;
    // How far below the zone's centre the resting stick sits, as a share of the zone's height.
    float rest_offset_ratio = 0.15f;

    // The rectangle on screen.
    engine::Rect2 zone() const { return get_global_rect(); }
    bool is_active() const { return touch_index_ >= 0; }
    int touch_index() const { return touch_index_; }
    // Grabs the stick with finger `index` at screen point `at`.
    void begin(int index, engine::Vec2 at);
    void drag(engine::Vec2 at);
    // Lets go: every pressed direction is released.
    void end();

    engine::Vec2 origin() const { return origin_; }
    engine::Vec2 knob() const { return knob_; }
    int horizontal_direction() const { return horizontal_; }
    int vertical_direction() const { return vertical_; }

protected:
    void _draw(engine::DrawContext& context) override;

private:
    void update_directions(engine::Vec2 offset);

    int touch_index_ = -1;
    engine::Vec2 origin_;
    engine::Vec2 knob_;
    int horizontal_ = 0;
    int vertical_ = 0;
};

}  // namespace game
