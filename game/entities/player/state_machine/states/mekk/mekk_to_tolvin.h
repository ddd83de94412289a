#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The change from the armoured back into the plain form: the change-back animation plays with
// the hero held in place (no gravity, no slide); its end (or 1.5 s) makes him the plain form
// again, falling or, in water, floating. change_state_done is emitted whenever the state is
// left, also before the change completes.
class MekkToTolvin : public PlayerBaseState {
public:
    // Completion when the animation never ends, seconds.
    static constexpr double ANIMATION_FALLBACK_TIME = 1.5;

    MekkToTolvin();

    // The plain form's sprite offset after the change, on land and in water, px.
    double fall_sprite_offset = -14;
    double water_sprite_offset = -14;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* physics_process(double delta) override;

private:
    void _complete();

    double _elapsed = 0.0;
    bool _completed = false;
};

}  // namespace game
