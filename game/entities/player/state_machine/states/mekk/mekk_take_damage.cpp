/*
 * Starts the knockback on entry, lets the base class run it, and picks the following state once it
 * is over.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_take_damage.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"

namespace game {

MekkTakeDamage::MekkTakeDamage() : PlayerTakeDamageState("MekkTakeDamage") { animation_name = "mekk_take_damage"; }

void MekkTakeDamage::enter(const engine::Variant& params) {
    // Goes straight to PlayerBaseState, past the direct base class, and starts the knockback
    // itself with the armoured sound.
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Take Damage");
    if (!player) return;
    begin_knockback(param(params, GameNames::PARAM_KNOCKBACK_DIRECTION).as_vec2(),
                    PlayerSoundController::PlayerSounds::MEKK_TAKE_DAMAGE);
}

PlayerBaseState* MekkTakeDamage::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    // In water the heavier water gravity pulls.
    if (!knockback_over(player->current_gravity, delta)) return nullptr;
    // Reached once per hit, as each path below leaves the state.
    player->start_invulnerable_blink();
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    player->jumps = 0;
    const engine::Vec2 wish = player->current_input_vector;
    // Crouch is tested before walking, so "crouch" with a direction crouches. The obstacle check
    // forces it even with no key held; the vertical wish has to be exactly -1.
    if (held("crouch") || state_machine->crouch_obstacle_check() || wish.y == -1) return state_machine->mekk_crouch_state;
    return wish.x != 0 ? state_machine->mekk_walk_state : state_machine->mekk_idle_state;
}

}  // namespace game
