#pragma once

#include "engine/core/task.h"
#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The plain form dying: the music stops, the body is thrown along the push and falls through
// everything in front of the scenery, the room camera lets him go, and 2 s later (also while
// the game is paused) the record is refilled and saved and the level is loaded again.
class TolvinDead : public PlayerBaseState {
public:
    static constexpr double RESPAWN_DELAY_SEC = 2.0;

    TolvinDead();

    void enter(const engine::Variant& params) override;
    PlayerBaseState* physics_process(double delta) override;

private:
    engine::Task respawn();

    engine::Vec2 _velocity;
};

}  // namespace game
