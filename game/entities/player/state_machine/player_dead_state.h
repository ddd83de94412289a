#pragma once

#include <string>

#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The death of either form: the music stops, the body is thrown along the push and falls
// through everything in front of the scenery, the room camera lets him go, and 2 s later (also
// while the game is paused) the record is refilled and saved and the level is loaded again.
// Entered only by the hero's kill call, with "knockback_direction".
class PlayerDeadState : public PlayerBaseState {
public:
    static constexpr double RESPAWN_DELAY_SEC = 2.0;

    PlayerDeadState(std::string name, std::string animation, std::string debug_label);

    void enter(const engine::Variant& params) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    engine::Task respawn();

    std::string debug_label_;
    engine::Vec2 _velocity;
};

}  // namespace game
