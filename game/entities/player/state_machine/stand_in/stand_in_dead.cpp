/*
 * Takes the hero out of play on entry, then lets his body fall with the hit's push. enter stores
 * the push in _velocity, and physics_process adds gravity to it on each step. No step names a next
 * state, so only an outside change ends it.
 */
#include "game/entities/player/state_machine/stand_in/stand_in_dead.h"

#include "engine/physics/area_2d.h"
#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/player/player.h"
#include "game/global/camera_manager.h"
#include "game/global/game_names.h"

namespace game {

void StandInDead::enter(const engine::Variant& params) {
    StandInPosture::enter(params);
    if (!player || !state_machine) return;
    _velocity = param(params, GameNames::PARAM_KNOCKBACK_DIRECTION).as_vec2();
    player->is_dead = true;
    player->is_unvulnerable = true;
    player->remove_from_group(GameNames::GROUP_PLAYER);
    player->remove_from_group(GameNames::GROUP_CAN_INTERACT_WITH_WATER);
    if (player->water_bottom_pop_area) player->water_bottom_pop_area->remove_from_group(GameNames::GROUP_CAN_INTERACT_WITH_WATER);
    if (player->camera_change_area) player->camera_change_area->remove_from_group(GameNames::GROUP_CAMERA_CHANGE);
    player->set_z_index(Player::Z_INDEX_DEAD);
    // The body falls through everything; the areas stop finding and being found.
    Player* hero = player;
    // Runs later than this call, so the collision setup does not change in the middle of a physics
    // step. It captures the hero himself and not this state.
    hero->call_deferred([hero] {
        hero->set_collision_layer(0);
        hero->set_collision_mask(0);
        for (engine::Area2D* area : {hero->hurt_box, hero->water_bottom_pop_area}) {
            if (!area) continue;
            area->set_monitoring(false);
            area->set_monitorable(false);
        }
    });
    CameraManager& cameras = CameraManager::get();
    if (engine::VirtualCamera2D* room = cameras.current_camera.get()) room->set_follow_target(nullptr);
}

PlayerBaseState* StandInDead::physics_process(double delta) {
    if (!player || !state_machine) return nullptr;
    _velocity.y += static_cast<float>(player->config.gravity * delta);
    // The slide's result is not read back, so the sideways push never fades.
    player->velocity = _velocity;
    player->move_and_slide();
    return nullptr;
}

}  // namespace game
