/*
 * Helpers without state of their own: they read the hero, the state passed in and the Global
 * singleton. The tests only answer, leaving the change of state to the caller, while the aiming
 * helpers and sprint_cancel alter the object they are given. Shots and dust are handed on to the
 * event bus and the pool manager.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"

#include "engine/input/input_event.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/state_machine/player_base_state.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/event_bus.h"
#include "game/global/pool_manager.h"

namespace game::mekk_rules {

bool fire_press(const engine::InputEvent& event) {
    if (!event.is_action_pressed("fire")) return false;
    EventBus::get().on_player_weapon_fire.emit();
    return true;
}

// Falls back to the laser while there is no Global or no player record.
Global::WeaponType current_weapon() {
    const Global* global = Global::instance();
    return global && global->player_data ? global->player_data->current_weapon : Global::WeaponType::LASER;
}

bool on_steel_spikes(const Player& hero) {
    return hero.is_on_spikes() && Global::get().is_upgrade_available(Global::UpgradeType::STEELWHEEL);
}

std::string used_name(const PlayerBaseState& state, const Player& hero) {
    return on_steel_spikes(hero) ? state.animation_name + "_steel" : state.animation_name;
}

// Facing 1, a move of -1 turns; 1 or 0 does not.
bool wants_turn(const Player& hero) {
    const int move = hero.get_movement_input();
    return move != 0 && move != hero.facing();
}

void aim_front(PlayerBaseState& state) {
    if (!state.player || !state.state_machine) return;
    state.change_fire_point(state.state_machine->front_fire_point, {static_cast<float>(state.player->facing()), 0});
}

// The suffix goes after the steel one: `used` as "mekk_idle_steel" with "up" held gives
// "mekk_idle_steel_fire_up". With the bomb, "up" is ignored and the forward pose and muzzle apply.
// Without a player or state machine nothing changes and the result is false.
bool aim_and_pose(PlayerBaseState& state, const std::string& used) {
    if (!state.player || !state.state_machine) return false;
    if (state.held("up") && current_weapon() != Global::WeaponType::BOMB) {
        state.play_animation(used + "_fire_up");
        state.change_fire_point(state.state_machine->up_fire_point, {0, -1});
        return true;
    }
    state.play_animation(state.player->is_firing ? used + "_fire" : used);
    aim_front(state);
    return false;
}

bool flight_allowed(const PlayerBaseState& state, const Player& hero) {
    // A cool-down of exactly 0 counts as over.
    return state.pressed("fly") && hero.fly_cooldown_timer <= 0 && hero.is_fly_available &&
           !hero.is_in_water && Global::get().is_upgrade_available(Global::UpgradeType::FLY);
}

void sprint_cancel(Player& hero, const engine::InputEvent& event) {
    // Facing right, letting go of "right" ends the sprint but letting go of "left" does not; a new
    // press of either one does.
    const char* facing_action = hero.facing() > 0 ? "right" : "left";
    if (event.is_action_pressed("fire") || event.is_action_pressed("left") || event.is_action_pressed("right") ||
        event.is_action_released(facing_action)) {
        hero.is_sprinting = false;
    }
}

void spawn_dust(const Player& hero) {
    // A hero without a spawn point raises no dust.
    if (!hero.dust_spawn_point) return;
    PoolManager::get().spawn_dust(hero.dust_spawn_point->global_position(), hero.facing() < 0);
}

}  // namespace game::mekk_rules
