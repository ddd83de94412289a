#pragma once

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class RayCast2D;
}

namespace game {

// The stage-2 ride: the boss charges left at up to `stage_2_move_forward_speed` raising dust,
// stops dead at the left wall, rolls back right and stops at the right wall, and again; from 1 s
// after entry a falling rocket drops onto the hero every `stage_2_rocket_delay` seconds, 20 at
// most. The riding direction carries over between entries.
class Boss1AttackRideState : public Boss1State {
public:
    static constexpr double CHARGE_ANIMATION_SPEED = 3.0;
    static constexpr float RAY_REACH_PX = 8;

    Boss1AttackRideState();

    engine::RayCast2D* left_raycast = nullptr;
    engine::RayCast2D* right_raycast = nullptr;
    double dust_time = 0.1;

    void exit() override;
    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;
    bool riding_left() const { return riding_left_; }

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task drop_rockets();
    void set_animation_speed(double speed) const;

    bool spawning_ = false;
    bool riding_left_ = true;
    double dust_timer_ = 0.1;
};

}  // namespace game
