#pragma once

#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace game {

// The holding states of the level-1 boss: they set a pose on entry and last until another state
// is entered. The ride pose does not move the boss (the arena director drives it).
class Boss1PoseState : public Boss1State {
public:
    enum class Pose { IDLE, DIALOGUE, RIDE, ATTACK_CRANE };
    static constexpr int CRANE_REST_FRAME = 4;
    static constexpr int CRANE_Z_INDEX = -3;

    explicit Boss1PoseState(Pose pose);

    void exit() override;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    Pose pose_;
};

}  // namespace game
