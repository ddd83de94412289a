#pragma once

#include <vector>

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace game {

// The boss's death: the music stops and its explosions go off three times over, with the
// explosion sound looping; then the state completes.
class Boss1DeadState : public Boss1State {
public:
    static constexpr int ROUNDS = 3;
    static constexpr double EXPLOSION_GAP_SEC = 0.2;

    Boss1DeadState();

    std::vector<engine::AnimatedSprite2D*> blow_points_animators;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task explode();
};

}  // namespace game
