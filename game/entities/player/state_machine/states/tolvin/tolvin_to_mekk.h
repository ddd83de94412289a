#pragma once

#include "game/entities/player/state_machine/player_base_state.h"

namespace game {

// The change from the plain into the armoured form: the change animation plays while the hero
// keeps falling but does not walk; its end (or 1.5 s) completes the change into the armoured
// idle, or, when an obstacle above left no room on entry, plays the change back instead.
// change_state_done is emitted on completion and whenever the state is left.
class TolvinToMekk : public PlayerBaseState {
public:
    // Completion when the animation never ends, seconds.
    static constexpr double ANIMATION_FALLBACK_TIME = 1.5;

    TolvinToMekk();

    bool cant_change_form = false;

    void enter(const engine::Variant& params) override;
    void exit() override;
    PlayerBaseState* physics_process(double delta) override;

private:
    void complete();

    double _elapsed = 0.0;
    bool _completed = false;
};

}  // namespace game
