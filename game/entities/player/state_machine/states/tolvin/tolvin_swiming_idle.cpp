/*
 * Lets the hero float and sink at a limited speed until a key, the floor or the surface hands him
 * to another state. Sideways keys are picked up in input, the swim keys in the physics step, and
 * floor and water are read after the move. An offset given on entry moves the sprite and puts the
 * plain body shape back; the camera listeners hold the movement through need_move.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_swiming_idle.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_swim_pan.h"
#include "game/global/game_names.h"

namespace game {

TolvinSwimingIdle::TolvinSwimingIdle() : PlayerBaseState("TolvinSwimingIdle") { animation_name = "swiming_idle"; }

void TolvinSwimingIdle::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Swiming Idle");
    if (!player || !state_machine) return;
    // A missing offset reads as 0, which means an ordinary entry: sprite and body shape stay as
    // they are.
    const double offset = param(params, GameNames::PARAM_OFFSET, 0.0).as_real();
    if (offset != 0.0) {
        need_offset = true;
        if (player->sprite) player->sprite->set_position({player->sprite->position().x, static_cast<float>(offset)});
        tolvin_rules::apply_plain_shape(*state_machine);
    }
    listen_vertical_pans(this, need_move);
}

void TolvinSwimingIdle::exit() {
    stop_listen_vertical_pans(this);
    // Set back by hand, since a pan that ends after the disconnect can no longer do it.
    need_move = true;
    PlayerBaseState::exit();
}

// The event only triggers the check; the held keys decide. During a vertical pan no direction is
// taken.
PlayerBaseState* TolvinSwimingIdle::input(const engine::InputEvent&) {
    if (!need_move || !state_machine) return nullptr;
    return held("left") || held("right") ? state_machine->tolvin_swiming_state : nullptr;
}

PlayerBaseState* TolvinSwimingIdle::physics_process(double) {
    if (!player || !state_machine) return nullptr;
    // Stands before the need_move test, so the shape is also put back while a room change holds
    // him.
    if (need_offset && (PlayerStateMachine::ray_hits(left_land_check_ray) || PlayerStateMachine::ray_hits(right_land_check_ray))) {
        tolvin_rules::apply_plain_shape(*state_machine);
    }
    if (unlocked() && (held("jump") || held("up") || held("crouch"))) return state_machine->tolvin_swiming_state;
    if (!need_move) return nullptr;
    const int move = player->get_movement_input();
    player->velocity.x = static_cast<float>(move * player->current_movement_speed);
    // Speed left from the previous state is cut in one step: a sum of -50 becomes -1, and 45
    // becomes 30.
    player->velocity.y = static_cast<float>(std::clamp(player->velocity.y + player->current_gravity, -1.0, MAX_SINK_SPEED));
    player->move_and_slide();
    // The floor is tested before the water, so touching the bottom stands or crouches him although
    // he is still submerged.
    if (player->is_on_floor()) {
        if (unlocked() && held("crouch")) return move != 0 ? state_machine->tolvin_crouch_walk_state : state_machine->tolvin_crouch_state;
        return move != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_idle_state;
    }
    if (!player->is_in_water) {
        return player->velocity.y > 0 ? state_machine->tolvin_fall_state : state_machine->tolvin_jump_from_swiming_state;
    }
    return nullptr;
}

}  // namespace game
