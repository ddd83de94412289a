#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace engine {
class RayCast2D;
}

namespace game {

// The plain form in the air going down: steered at once without acceleration, with a short
// grace time after walking off a ledge and a jump buffer before landing; it grabs ropes on
// "up", swims when it reaches water and lands into walk, crouch, a buffered jump or landing.
// A downward room change holds it still until the camera arrives.
class TolvinFall : public PlayerBaseState {
public:
    // Least strength of "up" that grabs a rope.
    static constexpr float ROPE_GRAB_STRENGTH = 0.2f;

    TolvinFall();

    // Ground below the feet, for re-applying the plain shape after the change back.
    engine::RayCast2D* left_land_check_ray = nullptr;
    engine::RayCast2D* right_land_check_ray = nullptr;
    // Seconds left of the grace time and of the buffered jump press.
    double coyote_timer = 0.0;
    double jump_buffer_timer = 0.0;
    bool need_offset = false;
    bool need_move = true;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    bool rope_in_reach() const;
};

}  // namespace game
