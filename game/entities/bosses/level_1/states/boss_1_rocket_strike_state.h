#pragma once

#include <array>

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class Node2D;
}

namespace game {

// The rocket strike: three rockets launched upwards, one from each spawn point, half a second
// apart; with the entry parameter "delay" = true it pauses 0.5 s first. Completes after the
// third rocket unless it was left or entered anew meanwhile.
class Boss1RocketStrikeState : public Boss1State {
public:
    static constexpr const char* PARAM_DELAY = "delay";
    static constexpr double OPENING_PAUSE_SEC = 0.5;

    Boss1RocketStrikeState();

    std::array<engine::Node2D*, 3> rocket_spawn_points{};

    void exit() override;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task strike(int64_t entry, bool pause_first);

    bool spawning_ = false;
};

}  // namespace game
