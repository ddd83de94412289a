/*
 * Takes the hero through a hit: entry turns the push from the parameters into a knockback, and the
 * physics step waits for it to end before picking the state to go on with. The crouch obstacle
 * check is made both times, first to shape the push and later to keep him crouched.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_take_damage.h"

#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/game_names.h"

namespace game {

TolvinTakeDamage::TolvinTakeDamage() : PlayerTakeDamageState("TolvinTakeDamage") { animation_name = "take_damage"; }

void TolvinTakeDamage::enter(const engine::Variant& params) {
    if (!player || !state_machine) return;
    // He lets go of the rope before the knockback begins.
    if (player->is_on_rope) player->release_rope();
    const engine::Vec2 push = param(params, GameNames::PARAM_KNOCKBACK_DIRECTION).as_vec2();
    const bool low_ceiling = state_machine->crouch_obstacle_check();
    if (!low_ceiling) PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Take Damage");
    // Under a low ceiling the vertical part is dropped: a push of (80, -120) becomes (80, 0).
    begin_knockback(low_ceiling ? engine::Vec2(push.x, 0) : push, PlayerSoundController::PlayerSounds::TOLVIN_TAKE_DAMAGE);
}

PlayerBaseState* TolvinTakeDamage::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    // The land gravity, also in water.
    if (!knockback_over(player->config.gravity, delta)) return nullptr;
    if (player->is_on_floor()) player->jumps = 0;
    const engine::Vec2 wish = player->current_input_vector;
    // Water comes before the floor test, so he goes on swimming even when the push ended on the
    // bottom.
    if (player->is_in_water) return wish.x != 0 ? state_machine->tolvin_swiming_state : state_machine->tolvin_swiming_idle_state;
    if (!player->is_on_floor()) return state_machine->tolvin_fall_state;
    // An obstacle overhead forces the crouch without any key. In the input vector -1 is down,
    // while a positive velocity.y falls.
    if (state_machine->crouch_obstacle_check() || wish.y == -1) return state_machine->tolvin_crouch_state;
    return wish.x != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_idle_state;
}

}  // namespace game
