/*
 * Sets the label after the base entry has run, and offers postures a jump check that reads the
 * polled input and not the event they were handed.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_posture.h"

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "game/entities/player/state_machine/player_state_machine.h"

namespace game {

void StandInPosture::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    if (player && state_machine) set_debug_state_label(label_);
}

PlayerBaseState* StandInPosture::jump_on_press() const {
    return get_tree()->input().is_action_just_pressed("jump") && state_machine ? state_machine->tolvin_jump_state : nullptr;
}

}  // namespace game
