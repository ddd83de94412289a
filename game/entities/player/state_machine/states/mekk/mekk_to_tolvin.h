#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The change from the armoured back into the plain form: the change-back animation plays with
// the hero held in place; its end (or 1.5 s) makes him the plain form again, falling or, in
// water, floating. change_state_done is emitted on completion and whenever the state is left.
class MekkToTolvin : public PlayerBaseState {
public:
    // Completion when the animation never ends, seconds.
    static constexpr double ANIMATION_FALLBACK_TIME = 1.5;

    MekkToTolvin();

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* physics_process(double delta) override;

private:
    void complete();

    double _elapsed = 0.0;
    bool _completed = false;
};

}  // namespace game
