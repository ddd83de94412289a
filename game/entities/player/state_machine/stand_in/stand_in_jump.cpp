/*
 * Runs the shared jump's entry, then sets the plain form's own debug label.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_jump.h"

namespace game {

void StandInJump::enter(const engine::Variant& params) {
    PlayerJumpState::enter(params);
    if (player && state_machine) set_debug_state_label("Tolvin Jump");
}

}  // namespace game
