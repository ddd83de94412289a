#pragma once

#include "game/entities/bosses/level_1/states/boss_1_state.h"

namespace game {

// The level-1 boss's transformations: from riding to standing, from standing to riding (the
// same animation backwards) and the loading of its missiles. Each completes when the body's
// animation ends.
class Boss1TransformState : public Boss1State {
public:
    enum class Kind { RIDE_TO_IDLE, IDLE_TO_RIDE, LOAD_MISSILES };

    explicit Boss1TransformState(Kind kind);

    void exit() override;

protected:
    void on_enter(const engine::Variant& params) override;

private:
    void on_body_finished();

    Kind kind_;
};

}  // namespace game
