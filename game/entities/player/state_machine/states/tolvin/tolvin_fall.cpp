/*
 * Steers the falling hero and picks where the fall ends. Two timers are shared between the
 * methods: enter() and input() set them, physics_process() runs them down, and the landing or a
 * late jump reads them. Each tick tests ropes first, then moves, then tests water and last the
 * floor. Camera signals switch need_move, which stops the steering and the move during a downward
 * pan.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_fall.h"

#include "engine/input/input.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"

namespace game {

namespace {
const engine::Vec2 PAN_DOWN{0, 1};
}

TolvinFall::TolvinFall() : PlayerBaseState("TolvinFall") { animation_name = "fall"; }

void TolvinFall::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Tolvin Fall");
    if (!player || !state_machine) return;
    jump_buffer_timer = 0.0;
    // Coming out of a jump refills no grace time; any other way in does.
    if (state_machine->previous_state != state_machine->tolvin_jump_state) coyote_timer = player->config.tolvin_coyote_time;
    const double offset = param(params, GameNames::PARAM_OFFSET, 0.0).as_real();
    // A missing or zero offset leaves the sprite and the body shape as they are.
    if (offset != 0.0) {
        need_offset = true;
        if (player->sprite) player->sprite->set_position({player->sprite->position().x, static_cast<float>(offset)});
        tolvin_rules::apply_plain_shape(*state_machine);
    }
    if (auto* bus = EventBus::instance()) {
        bus->camera_on_camera_start_tween.connect(this, [this](engine::Vec2 push) {
            if (push != PAN_DOWN || !player) return;
            // With need_move off, physics_process() skips move_and_slide(), so he hangs where he
            // is. Pans in other directions are ignored.
            need_move = false;
            player->velocity = {};
        });
        bus->camera_on_camera_end_tween.connect(this, [this](engine::Vec2 push) {
            if (push != PAN_DOWN || !player) return;
            // Cleared again so that the fall resumes from rest.
            player->velocity = {};
            need_move = true;
        });
    }
}

void TolvinFall::exit() {
    if (auto* bus = EventBus::instance()) {
        // The handlers hold this state and would otherwise still change the hero's speed after he
        // has left it.
        bus->camera_on_camera_start_tween.disconnect_owner(this);
        bus->camera_on_camera_end_tween.disconnect_owner(this);
    }
    // A fall left in the middle of a pan would otherwise start the next one frozen.
    need_move = true;
    PlayerBaseState::exit();
}

PlayerBaseState* TolvinFall::input(const engine::InputEvent&) {
    if (!player || player->is_in_water || !pressed("jump")) return nullptr;
    // Stored even when the press is too late for the grace jump: with a buffer of 0.1 s, a press
    // 0.06 s before landing leaves 0.04 s and still jumps.
    jump_buffer_timer = player->config.tolvin_jump_buffer_time;
    if (coyote_timer > 0 && player->jumps < 1) return state_machine->tolvin_jump_state;
    return nullptr;
}

// Needs state_machine set; the caller has checked it.
bool TolvinFall::rope_in_reach() const {
    if (!state_machine->rope_detector) return false;
    for (engine::Area2D* area : state_machine->rope_detector->get_overlapping_areas()) {
        if (area->is_in_group(GameNames::GROUP_ROPE_CLIMB)) return true;
    }
    return false;
}

PlayerBaseState* TolvinFall::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    coyote_timer -= delta;
    jump_buffer_timer -= delta;
    if (need_offset && (PlayerStateMachine::ray_hits(left_land_check_ray) || PlayerStateMachine::ray_hits(right_land_check_ray))) {
        tolvin_rules::apply_plain_shape(*state_machine);
    }
    const engine::Input* device = state_machine->input();
    // The raw strength lets a partly pushed stick grab: 0.3 does, 0.1 does not. The release timer,
    // set on jumping off a rope, stops him from catching the same rope again at once.
    if (!player->is_in_water && unlocked() && device && device->get_action_raw_strength("up") >= ROPE_GRAB_STRENGTH &&
        player->rope_relise_time <= 0 && !player->is_on_rope && rope_in_reach()) {
        return state_machine->tolvin_rope_climbing_state;
    }
    const int move = player->get_movement_input();
    if (need_move) {
        if (move != 0) player->flip(move > 0);
        player->velocity.x = static_cast<float>(move * player->current_movement_speed);
        player->move_and_slide();
    }
    // Water is tested before the floor, so touching the bottom swims instead of landing.
    if (player->is_in_water) return move != 0 ? state_machine->tolvin_swiming_state : state_machine->tolvin_swiming_idle_state;
    if (!player->is_on_floor()) return nullptr;
    player->jumps = 0;
    play_sound(PlayerSoundController::PlayerSounds::TOLVIN_LANDING);
    // A held "crouch" wins over a buffered jump.
    if (held("crouch")) return move != 0 ? state_machine->tolvin_crouch_walk_state : state_machine->tolvin_crouch_state;
    if (jump_buffer_timer > 0) return state_machine->tolvin_jump_state;
    return move != 0 ? state_machine->tolvin_walk_state : state_machine->tolvin_landing_state;
}

}  // namespace game
