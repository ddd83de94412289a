/*
 * Splits the sprint over two loops: process() spends energy and counts the dust timer down,
 * physics_process() moves the hero and throws the dust when that timer has run out. Both can end
 * the sprint, as can input(). While input is locked, process() returns at once, so energy and
 * timer stand still.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_sprint.h"

#include <algorithm>

#include "game/entities/player/player.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"

namespace game {

MekkSprint::MekkSprint() : PlayerMoveState("MekkSprint") {
    animation_name = "mekk_sprint";
    set_tuning(PlayerMoveTuning::sprinting());
}

void MekkSprint::enter(const engine::Variant& params) {
    PlayerMoveState::enter(params);
    set_debug_state_label("Mekk Sprint");
    if (player) player->is_sprinting = true;
}

PlayerBaseState* MekkSprint::input(const engine::InputEvent& event) {
    if (!player || !state_machine) return nullptr;
    // The press is announced before the state changes, so the shot request is not lost with the
    // sprint.
    if (mekk_rules::fire_press(event)) return state_machine->mekk_walk_state;
    if (pressed("jump")) return state_machine->mekk_jump_state;
    // Only the key he is facing counts: rolling right, a released "left" changes nothing.
    const bool right = player->facing() > 0;
    if ((right && released("right")) || (!right && released("left"))) return state_machine->mekk_walk_state;
    return nullptr;
}

PlayerBaseState* MekkSprint::process(double delta) {
    if (!player || !state_machine || !unlocked()) return nullptr;
    dust_timer = std::max(0.0, dust_timer - delta);
    PlayerEnergyController* energy = player->energy_controller;
    if (!energy) return nullptr;
    // The loss is per second: at 20 and a delta of 0.05 s one unit goes.
    energy->spend_energy(player->config.mekk_sprint_energy_loss * delta);
    return energy->current_energy <= 0 ? state_machine->mekk_walk_state : nullptr;
}

PlayerBaseState* MekkSprint::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    if (unlocked() && held("crouch")) return state_machine->mekk_crouch_state;
    if (mekk_rules::wants_turn(*player)) return state_machine->mekk_walk_turn_state;
    apply_movement(delta);
    // With the default 0.1 s this gives at most about ten puffs a second. Under water the timer
    // stays at 0, so the first step out of it puffs.
    if (dust_timer <= 0 && !player->is_in_water) {
        mekk_rules::spawn_dust(*player);
        dust_timer = dust_time;
    }
    if (player->get_movement_input() == 0 && player->velocity.x == 0 && unlocked()) return state_machine->mekk_idle_state;
    return nullptr;
}

}  // namespace game
