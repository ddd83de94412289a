#include "game/entities/player/state_machine/player_move_state.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/area_2d.h"
#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_config.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/global/camera_manager.h"
#include "game/global/global.h"

namespace game {

namespace {

std::string_view form_prefix(const Player& hero) {
    return hero.current_form == Player::Form::MEKK ? "mekk_" : "tolvin_";
}

std::string_view water_prefix(const Player& hero) {
    return hero.current_form == Player::Form::MEKK ? "mekk_water_" : "tolvin_water_";
}

void set_input_locked(bool locked) {
    if (auto* global = Global::instance()) global->set_input_locked(locked);
}

}  // namespace

double PlayerMoveState::get_move_speed() const {
    if (!player) return 0.0;
    if (player->is_in_water) {
        if (const auto speed = player->config.get_real(water_prefix(*player), move_speed_key)) return *speed;
    }
    return player->config.get_real(form_prefix(*player), move_speed_key).value_or(0.0);
}

double PlayerMoveState::get_acceleration() const {
    return player ? player->config.get_real(form_prefix(*player), acceleration_key).value_or(0.0) : 0.0;
}

double PlayerMoveState::get_deceleration() const {
    return player ? player->config.get_real(form_prefix(*player), deceleration_key).value_or(0.0) : 0.0;
}

void PlayerMoveState::apply_movement(double delta) {
    if (!player) return;
    const int move = player->get_movement_input();
    double vx = player->velocity.x;
    if (move != 0) {
        player->flip(move > 0);
        vx = player->my_move_toward(vx, move * get_move_speed(), get_acceleration() * delta);
    } else {
        vx = player->my_move_toward(vx, 0.0, get_deceleration() * delta);
    }
    player->velocity.x = static_cast<float>(vx);
    player->move_and_slide();
}

// ---- Stand-in postures ----

void PlayerMoveState::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    if (!player || !state_machine) return;
    static constexpr const char* LABELS[] = {"", "Tolvin Walk", "Tolvin Jump", "Tolvin Fall", "Tolvin Landing",
                                             "Tolvin Take Damage", "Tolvin Dead"};
    if (stand_in != StandIn::NONE) set_debug_state_label(LABELS[static_cast<int>(stand_in)]);
    switch (stand_in) {
        case StandIn::LANDING:
            listen_animation_finished([this](const std::string& finished) {
                if (is_animation_finish_actual(finished)) state_machine->change_state(state_machine->tolvin_idle_state);
            });
            break;
        case StandIn::TAKE_DAMAGE:
            _velocity = param(params, "knockback_direction").as_vec2();
            _timer = TAKE_DAMAGE_SEC;
            player->start_invulnerable_blink(TAKE_DAMAGE_BLINK_SEC);
            set_input_locked(true);
            player->is_unvulnerable = true;
            break;
        case StandIn::DEAD:
            _velocity = param(params, "knockback_direction").as_vec2();
            enter_dead();
            break;
        default:
            break;
    }
}

void PlayerMoveState::enter_dead() {
    player->is_dead = true;
    player->is_unvulnerable = true;
    player->remove_from_group("player");
    player->remove_from_group("can_interact_with_water");
    if (player->water_bottom_pop_area) player->water_bottom_pop_area->remove_from_group("can_interact_with_water");
    if (player->camera_change_area) player->camera_change_area->remove_from_group("camera_change");
    player->set_z_index(Player::Z_INDEX_DEAD);
    // The body falls through everything; the areas stop finding and being found.
    Player* hero = player;
    hero->call_deferred([hero] {
        hero->set_collision_layer(0);
        hero->set_collision_mask(0);
        for (engine::Area2D* area : {hero->hurt_box, hero->water_bottom_pop_area}) {
            if (!area) continue;
            area->set_monitoring(false);
            area->set_monitorable(false);
        }
    });
    if (auto* cameras = CameraManager::instance()) {
        if (engine::VirtualCamera2D* room = cameras->current_camera.get()) room->set_follow_target(nullptr);
    }
}

void PlayerMoveState::exit() {
    if (stand_in == StandIn::TAKE_DAMAGE) {
        set_input_locked(false);
        if (player) player->is_can_flip = true;
    }
    PlayerBaseState::exit();
}

PlayerBaseState* PlayerMoveState::input(const engine::InputEvent&) {
    if (stand_in != StandIn::WALK && stand_in != StandIn::LANDING) return nullptr;
    const engine::Input* input = engine::Input::current();
    return input && input->is_action_just_pressed("jump") && state_machine ? state_machine->tolvin_jump_state : nullptr;
}

PlayerBaseState* PlayerMoveState::physics_process(double delta) {
    if (!player || !state_machine || stand_in == StandIn::NONE) return nullptr;
    return stand_in_step(delta);
}

PlayerBaseState* PlayerMoveState::stand_in_step(double delta) {
    PlayerStateMachine& machine = *state_machine;
    const int move = player->get_movement_input();
    switch (stand_in) {
        case StandIn::WALK:
            apply_movement(delta);
            if (!player->is_on_floor()) return machine.tolvin_fall_state;
            return move == 0 && player->velocity.x == 0 ? machine.tolvin_idle_state : nullptr;
        case StandIn::FALL:
            // Air control is direct: the hero turns and moves at walking speed at once.
            if (move != 0) player->flip(move > 0);
            player->velocity.x = static_cast<float>(move * player->current_movement_speed);
            player->move_and_slide();
            if (!player->is_on_floor()) return nullptr;
            player->jumps = 0;
            return move != 0 ? machine.tolvin_walk_state : machine.tolvin_landing_state;
        case StandIn::LANDING:
            player->velocity = player->velocity.move_toward({}, static_cast<float>(delta));
            player->move_and_slide();
            if (!player->is_on_floor()) return machine.tolvin_fall_state;
            return move != 0 ? machine.tolvin_walk_state : nullptr;
        case StandIn::TAKE_DAMAGE:
            _velocity.x = static_cast<float>(player->my_move_toward(_velocity.x, 0.0, TAKE_DAMAGE_BRAKE * delta));
            _velocity.y += static_cast<float>(player->config.gravity * delta);
            player->velocity = _velocity;
            player->move_and_slide();
            _velocity = player->velocity;
            _timer -= delta;
            if (_timer > 0) return nullptr;
            if (!player->is_on_floor()) return machine.tolvin_fall_state;
            player->jumps = 0;
            return player->current_input_vector.x != 0 ? machine.tolvin_walk_state : machine.tolvin_idle_state;
        case StandIn::DEAD:
            _velocity.y += static_cast<float>(player->config.gravity * delta);
            player->velocity = _velocity;
            player->move_and_slide();
            return nullptr;
        case StandIn::NONE:
        case StandIn::JUMP:
            break;
    }
    return nullptr;
}

}  // namespace game
