/*
 * Takes the hero out of play, lets the body drop and reloads his level after a delay. Entry marks
 * him dead, withdraws him from groups and collisions, frees the camera and starts the respawn
 * task. The physics step then only moves the body: it never names a next state, so it is the level
 * load at the end of the task that ends the scene.
 */
#include "game/entities/player/state_machine/player_dead_state.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/scene/virtual_camera_2d.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/global/audio_manager.h"
#include "game/global/camera_manager.h"
#include "game/global/game_names.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/storage.h"

namespace game {

PlayerDeadState::PlayerDeadState(std::string name, std::string animation, std::string debug_label)
    : PlayerBaseState(std::move(name)), debug_label_(std::move(debug_label)) {
    animation_name = std::move(animation);
}

void PlayerDeadState::enter(const engine::Variant& params) {
    // This and the label call tolerate a missing hero, so they can stand before the check;
    // everything after it uses him directly.
    PlayerBaseState::enter(params);
    set_debug_state_label(debug_label_);
    if (!player) return;
    if (auto* audio = AudioManager::instance()) audio->stop_music();
    play_sound(PlayerSoundController::PlayerSounds::DEATH);
    player->is_dead = true;
    player->is_unvulnerable = true;
    player->remove_from_group(GameNames::GROUP_PLAYER);
    player->remove_from_group(GameNames::GROUP_CAN_INTERACT_WITH_WATER);
    if (player->water_bottom_pop_area) player->water_bottom_pop_area->remove_from_group(GameNames::GROUP_CAN_INTERACT_WITH_WATER);
    _velocity = param(params, GameNames::PARAM_KNOCKBACK_DIRECTION).as_vec2();
    // The body falls through everything; the areas stop finding and being found.
    Player* hero = player;
    // Deferred, so layers, areas and shapes change after the current call rather than within it.
    // The group removals around it take effect at once.
    hero->call_deferred([hero] {
        hero->set_collision_layer(0);
        hero->set_collision_mask(0);
        for (engine::Area2D* area : {hero->hurt_box, hero->water_bottom_pop_area}) {
            if (!area) continue;
            area->set_monitoring(false);
            area->set_monitorable(false);
            for (engine::Node* child : area->get_children()) {
                if (auto* shape = dynamic_cast<engine::CollisionShape2D*>(child)) shape->set_disabled(true);
            }
        }
    });
    player->set_z_index(Player::Z_INDEX_DEAD);
    if (player->camera_change_area) player->camera_change_area->remove_from_group(GameNames::GROUP_CAMERA_CHANGE);
    if (auto* cameras = CameraManager::instance()) {
        // With no target the room camera stops following, so it does not chase the falling body.
        if (engine::VirtualCamera2D* room = cameras->current_camera.get()) room->set_follow_target(nullptr);
    }
    run_task(respawn());
}

PlayerBaseState* PlayerDeadState::physics_process(double delta) {
    if (!player) return nullptr;
    // The fall speed builds up in the state's own copy and overwrites the hero's each step, so
    // changes move_and_slide makes to his velocity do not carry over. With gravity 900 and a step
    // of 1/60 s, each step adds 15.
    _velocity.y += static_cast<float>(player->config.gravity * delta);
    player->velocity = _velocity;
    player->move_and_slide();
    return nullptr;
}

engine::Task PlayerDeadState::respawn() {
    co_await engine::wait_seconds(RESPAWN_DELAY_SEC, true);
    if (auto* cameras = CameraManager::instance()) cameras->current_camera = nullptr;
    auto* global = Global::instance();
    if (global && global->player_data) {
        PlayerData& data = *global->player_data;
        // Refilled before save_player, so the record is already at full health and energy when the
        // save and then the level load run.
        data.current_health = data.max_health;
        data.current_energy = data.max_energy;
    }
    if (auto* storage = Storage::instance()) storage->save_player();
    auto* scenes = SceneManager::instance();
    if (scenes && global && global->player_data) {
        scenes->load_level_by_index(static_cast<SceneManager::Levels>(global->player_data->current_scene));
    }
}

}  // namespace game
