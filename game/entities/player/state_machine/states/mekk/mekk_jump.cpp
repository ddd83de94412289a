/*
 * Adds the armoured form's sound, tuning, take-off and firing pose to the jump of PlayerJumpState,
 * mostly through its two custom hooks.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_jump.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"

namespace game {

MekkJump::MekkJump() : PlayerJumpState("MekkJump") { animation_name = "mekk_jump"; }

void MekkJump::enter(const engine::Variant& params) {
    PlayerJumpState::enter(params);
    set_debug_state_label("Mekk Jump");
    if (!player) return;
    play_sound(PlayerSoundController::PlayerSounds::MEKK_JUMP);
    // Chosen from the sprint flag as it stands at the start of the jump, so the flag has to
    // survive the change from the sprint state.
    set_tuning(player->is_sprinting ? PlayerMoveTuning::sprinting() : PlayerMoveTuning::walking());
    mekk_rules::aim_front(*this);
}

PlayerBaseState* MekkJump::_custom_input(const engine::InputEvent& event) {
    if (!player || !state_machine) return nullptr;
    if (mekk_rules::fire_press(event)) player->is_sprinting = false;
    // Take-off returns before sprint_cancel, so a direction released in the same event does not
    // end the sprint here.
    if (mekk_rules::flight_allowed(*this, *player)) return state_machine->mekk_fly_state;
    mekk_rules::sprint_cancel(*player, event);
    return nullptr;
}

void MekkJump::_custom_physics_process(double) {
    if (!player) return;
    if (player->is_firing) {
        // The jump borrows the standing fire pose, aimed ahead even while "up" is held.
        play_animation("mekk_idle_fire");
        mekk_rules::aim_front(*this);
    } else {
        play_animation(animation_name);
    }
}

}  // namespace game
