#pragma once

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class Node2D;
}

namespace game {

// The flame strike: a 2 s wind-up of the flame tower, then (while the tower is mounted) a flame
// ball along the floor and three falling rockets that drop onto the hero 0, 1 and 2 s later.
class Boss1FlameStrikeState : public Boss1State {
public:
    static constexpr int FALLING_ROCKETS = 3;

    Boss1FlameStrikeState();

    engine::Node2D* flame_ball_spawn_point = nullptr;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task strike(int64_t entry);
};

}  // namespace game
