#pragma once

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class Node2D;
}

namespace game {

// The machine-gun burst: the gun readies, fires `stage_1_bullet_count` bullets (small and big
// in turn, each a little above or below the muzzle) and returns to rest. It stops at once, never
// completing, when it is left, entered anew or the gun is blown off.
class Boss1MachinegunState : public Boss1State {
public:
    static constexpr float MUZZLE_SPREAD_PX = 3;

    Boss1MachinegunState();

    engine::Node2D* bullet_spawn_point = nullptr;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task burst(int64_t entry);
    bool still_firing(int64_t entry) const;
};

}  // namespace game
