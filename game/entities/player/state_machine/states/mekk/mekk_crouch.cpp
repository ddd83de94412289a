/*
 * Runs the armoured crouch: each physics step refreshes the animation and collider first, then
 * looks for a way out, and only if there is none brakes and slides the body. The collider change
 * is deferred and tracked in _collider_mode, so steps in the same mode queue nothing. enter forces
 * the first change, and exit puts the standing body, hurt box and platform mask back.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_crouch.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collision_shape_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/state_machine/player_state_machine.h"
#include "game/entities/player/state_machine/states/mekk/mekk_rules.h"
#include "game/entities/player/state_machine/states/tolvin/tolvin_rules.h"

namespace game {

MekkCrouch::MekkCrouch() : PlayerBaseState("MekkCrouch") { animation_name = "mekk_crouch"; }

void MekkCrouch::enter(const engine::Variant& params) {
    PlayerBaseState::enter(params);
    set_debug_state_label("Mekk Crouch");
    if (!player) return;
    used_animation_name = mekk_rules::used_name(*this, *player);
    // Matches neither real mode, so the next call applies the collider even if the last crouch
    // ended in the same mode.
    _collider_mode = COLLIDER_NONE;
    _apply_crouch_collider();
    player->velocity.x = 0;
    aim_by_weapon();
}

void MekkCrouch::exit() {
    if (player) {
        // Thin platforms must carry the hero again after the crouch, even when he leaves it while
        // dropping through one.
        player->set_collision_mask(player->collision_mask() | Player::ONE_WAY_LAYER);
        Player* hero = player;
        hero->call_deferred([hero] { hero->apply_form_hurt_box(); });
    }
    used_animation_name = animation_name;
    if (state_machine) state_machine->restore_standing_collider();
    PlayerBaseState::exit();
}

void MekkCrouch::aim_by_weapon() {
    if (!player || !state_machine) return;
    const float facing = static_cast<float>(player->facing());
    // The bomb is rolled out ahead and down; the others fire straight ahead.
    const float down = mekk_rules::current_weapon() == Global::WeaponType::BOMB ? 1.0f : 0.0f;
    change_fire_point(state_machine->crouch_fire_point, {facing, down});
}

PlayerBaseState* MekkCrouch::input(const engine::InputEvent& event) {
    mekk_rules::fire_press(event);
    if (!player) return nullptr;
    const int move = player->get_movement_input();
    if (move != 0) player->flip(move > 0);
    // The aim follows the facing, so it is set again after a turn. With a facing of -1 the bomb
    // aims at (-1, 1) and the other weapons at (-1, 0).
    aim_by_weapon();
    return nullptr;
}

PlayerBaseState* MekkCrouch::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    used_animation_name = mekk_rules::used_name(*this, *player);
    _apply_crouch_collider();
    play_animation(player->is_firing ? used_animation_name + "_fire" : used_animation_name);
    if (!player->is_on_floor()) return state_machine->mekk_fall_state;
    const bool crouch = held("crouch");
    // resolve_stand_up is asked only once crouch is released and the obstacle check finds nothing
    // overhead.
    if (!crouch && !state_machine->crouch_obstacle_check() && state_machine->resolve_stand_up(0, false)) {
        return player->current_input_vector.x == 0 ? state_machine->mekk_idle_state : state_machine->mekk_walk_state;
    }
    if (!crouch && state_machine->crouch_is_dead_end()) {
        state_machine->force_stand_up();
        return state_machine->mekk_idle_state;
    }
    if (_is_trapped_under_obstacle()) return state_machine->mekk_to_tolvin_state;
    tolvin_rules::drop_through(*this, *player);
    const double speed = player->current_movement_speed;
    // Three times the configured deceleration: a setting of 100 and a step of 0.1 s take off up to
    // 30 px/s.
    const double vx =
        player->my_move_toward(player->velocity.x, 0.0, 3 * player->config.mekk_movement_deceleration * delta);
    player->velocity.x = static_cast<float>(std::clamp(vx, -speed, speed));
    player->move_and_slide();
    return nullptr;
}

bool MekkCrouch::_is_trapped_under_obstacle() {
    // At 0.5 px/s he counts as trapped, at 1.0 he does not yet. player and state_machine are not
    // tested here, since physics_process has already done it.
    return !held("crouch") && !mekk_rules::on_steel_spikes(*player) && state_machine->crouch_obstacle_check() &&
           !state_machine->resolve_stand_up(0, false) && std::abs(player->velocity.x) < TRAPPED_SPEED;
}

// Applied after the current physics step, and only when the mode changes.
void MekkCrouch::_apply_crouch_collider() {
    const int mode = mekk_rules::on_steel_spikes(*player) ? COLLIDER_STEEL : COLLIDER_NORMAL;
    if (mode == _collider_mode) return;
    _collider_mode = mode;
    const PlayerConfig& c = player->config;
    const bool steel = mode == COLLIDER_STEEL;
    const engine::Vec2 size = steel ? c.mekk_crouch_steel_collider_size : c.mekk_crouch_collider_size;
    const engine::Vec2 position = steel ? c.mekk_crouch_steel_collider_position : c.mekk_crouch_collider_position;
    const engine::Vec2 hurt_position = steel ? c.mekk_crouch_steel_hurtbox_position : c.mekk_crouch_hurtbox_position;
    const engine::Vec2 hurt_scale = steel ? c.mekk_crouch_steel_hurtbox_scale : c.mekk_crouch_hurtbox_scale;
    engine::CollisionShape2D* body = player->collider;
    engine::CollisionShape2D* hurt = player->hurt_box_shape;
    // Copies the values and pointers, so the call does not depend on this state or its locals when
    // it runs.
    player->call_deferred([body, hurt, size, position, hurt_position, hurt_scale] {
        if (body && body->shape().type() == engine::ShapeType::RECTANGLE) {
            // A new shape is built only for a new size; other shape types keep both size and
            // position.
            if (body->shape().size() != size) body->set_shape(engine::Shape2D::rectangle(size));
            body->set_position(position);
        }
        if (hurt) {
            hurt->set_position(hurt_position);
            hurt->set_scale(hurt_scale);
        }
    });
}

}  // namespace game
