/*
 * Adds only the animation and debug label; the jump itself runs in PlayerJumpState.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_jump.h"

namespace game {

TolvinJump::TolvinJump() : PlayerJumpState("TolvinJump") { animation_name = "jump"; }

void TolvinJump::enter(const engine::Variant& params) {
    PlayerJumpState::enter(params);
    set_debug_state_label("Tolvin Jump");
}

}  // namespace game
