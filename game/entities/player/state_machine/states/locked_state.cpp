/*
 * Takes input away on entry, gives it back on exit and in between only lets the body slide.
 */
#include "game/entities/player/state_machine/states/locked_state.h"

#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/global.h"

namespace game {

void LockedState::enter(const engine::Variant& params) {
    _falls = param(params, GameNames::PARAM_FALLS, false).as_bool();
    Global::get().set_input_locked(true);
    if (!player) return;
    player->velocity.x = 0;
    if (!_falls) player->velocity.y = 0;
}

void LockedState::exit() {
    Global::get().set_input_locked(false);
}

PlayerBaseState* LockedState::physics_process(double) {
    // Without "falls" the slide pauses as soon as he is on a floor; with it, it runs on every
    // step.
    if (player && (_falls || !player->is_on_floor())) player->move_and_slide();
    return nullptr;
}

}  // namespace game
