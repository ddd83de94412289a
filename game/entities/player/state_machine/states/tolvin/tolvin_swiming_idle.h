#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace engine {
class RayCast2D;
}

namespace game {

// The plain form floating still in water, sinking slowly; a direction or a swim key swims, the
// bottom stands or crouches him, leaving the water falls or jumps out. The change back from
// the armoured form in water ends here.
class TolvinSwimingIdle : public PlayerBaseState {
public:
    // Fastest sinking while floating, px/s.
    static constexpr double MAX_SINK_SPEED = 30.0;

    TolvinSwimingIdle();

    // Ground below the feet, for re-applying the plain shape after the change back.
    engine::RayCast2D* left_land_check_ray = nullptr;
    engine::RayCast2D* right_land_check_ray = nullptr;
    bool need_offset = false;
    bool need_move = true;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* input(const engine::InputEvent& event) override;
    PlayerBaseState* physics_process(double delta) override;
};

}  // namespace game
