/*
 * Runs one tick of rolling at a time: input() handles presses, while physics_process() refreshes
 * the pose, tests the ways out and only then moves. used_animation_name carries the pose picked by
 * mekk_rules from enter() through each tick until exit() puts the plain name back. A returned
 * state is the one to switch to; null stays here.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_walk.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"

namespace game {

MekkWalk::MekkWalk() : PlayerMoveState("MekkWalk") { animation_name = "mekk_walk"; }

void MekkWalk::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Mekk Walk");
    if (!player) return;
    player->is_sprinting = false;
    mekk_rules::aim_front(*this);
    used_animation_name = mekk_rules::used_name(*this, *player);
    mekk_rules::aim_and_pose(*this, used_animation_name);
}

void MekkWalk::exit() {
    used_animation_name = animation_name;
    PlayerMoveState::exit();
}

PlayerBaseState* MekkWalk::input(const engine::InputEvent& event) {
    if (!state_machine) return nullptr;
    if (pressed("jump")) return state_machine->mekk_jump_state;
    if (pressed("form_toggle")) return state_machine->mekk_to_tolvin_state;
    // Reached only when neither "jump" nor "form_toggle" was pressed, so a press that leaves the
    // state does not also go to the fire rules.
    mekk_rules::fire_press(event);
    return nullptr;
}

PlayerBaseState* MekkWalk::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    used_animation_name = mekk_rules::used_name(*this, *player);
    mekk_rules::aim_and_pose(*this, used_animation_name);
    // Lost ground is tested before crouch, turn and sprint, and all four return before
    // apply_movement().
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    if (unlocked() && held("crouch")) return state_machine->mekk_crouch_state;
    if (mekk_rules::wants_turn(*player)) return state_machine->mekk_walk_turn_state;
    const int move = player->get_movement_input();
    if (PlayerBaseState* sprint = state_machine->try_sprint(move)) return sprint;
    apply_movement(delta);
    // Tested after the move, so the tick that brings the speed to exactly 0 already stands.
    if (move == 0 && player->velocity.x == 0) return state_machine->mekk_idle_state;
    return nullptr;
}

}  // namespace game
