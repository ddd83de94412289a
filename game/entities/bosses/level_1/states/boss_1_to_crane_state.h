#pragma once

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace engine {
class Node2D;
}

namespace game {

// The change into the crane: the body transforms, then the crane ball is shown and carried at a
// constant speed through two markers, released (its gravity on) at the second; the state
// completes 0.5 s later.
class Boss1ToCraneState : public Boss1State {
public:
    static constexpr int BALL_Z_CARRIED = -4;
    static constexpr int BALL_Z_RELEASED = -1;
    static constexpr double AFTER_RELEASE_SEC = 0.5;

    Boss1ToCraneState();

    double move_speed = 50.0;
    engine::Node2D* ball_move_point_1 = nullptr;
    engine::Node2D* ball_move_point_2 = nullptr;

    engine::Signal<> ball_move_done;

    BaseState* physics_process(double delta) override;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    void on_body_finished();
    engine::Task finish_after_release();

    engine::Node2D* goal_ = nullptr;
    bool ball_moving_ = false;
};

}  // namespace game
