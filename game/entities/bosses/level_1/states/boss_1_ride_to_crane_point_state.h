#pragma once

#include <vector>

#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class RayCast2D;
}

namespace game {

// The opening of stage 3: explosions run over the boss for `blowing_time` seconds while, from
// 2 s after entry, it rides right until its right ray meets the wall. Completes once both are
// over. Entered once per fight; its flags are not reset on entry.
class Boss1RideToCranePointState : public Boss1State {
public:
    static constexpr double RIDE_START_SEC = 2.0;
    static constexpr double EXPLOSION_GAP_SEC = 0.2;
    static constexpr float RAY_REACH_PX = 20;

    Boss1RideToCranePointState();

    double blowing_time = 3;
    engine::RayCast2D* right_raycast = nullptr;
    std::vector<engine::AnimatedSprite2D*> blow_points_animators;

    BaseState* process(double delta) override;
    BaseState* physics_process(double delta) override;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    engine::Task explode();
    engine::Task start_ride();
    void pause_riding_sprites() const;
    void complete_when_done();

    double blowing_elapsed_ = 0.0;
    bool blowing_finished_ = false;
    bool riding_ = false;
    bool ride_ended_ = false;
    bool completed_ = false;
};

}  // namespace game
