#include "game/entities/world/levels/enemy_gallery_level.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/tiled_map.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_starter.h"
#include "engine/scene/virtual_camera_2d.h"
#include "engine/ui/color_rect.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_fade.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
// The test map, read and parsed once per run.
const engine::TiledMap* test_map() {
    static const std::optional<engine::TiledMap> map =
        engine::TiledMap::load(engine::default_assets_dir() + "/levels/test_level.tmj");
    return map ? &*map : nullptr;
}

// The enemy gallery: one of each kind, a map of enemies (and a few tiles of its own to show
// them at) laid over the test map (which the engine's own tests load without the game's scenes).
const engine::TiledMap* enemies_map() {
    static const std::optional<engine::TiledMap> map =
        engine::TiledMap::load(engine::default_assets_dir() + "/levels/test_level_enemies.tmj");
    return map ? &*map : nullptr;
}

}  // namespace

EnemyGalleryLevel::EnemyGalleryLevel() : engine::Node2D(GALLERY_NAME) {
    const engine::TiledMap* source = test_map();
    if (auto map = source ? engine::MapBuilder::build(*source) : nullptr) {
        map->set_scene_file_path("levels/test_level");
        // The map's stand-in box is for the engine's own tests; the hero takes its place and
        // the room cameras follow him instead.
        if (engine::Node* box = map->get_node_or_null("Objects/Hero")) box->get_parent()->remove_child(box);
        if (engine::Node* rooms = map->get_node_or_null("Rooms")) {
            for (engine::Node* room : rooms->get_children()) {
                if (auto* camera = dynamic_cast<engine::VirtualCamera2D*>(room)) camera->follow_target_path.clear();
            }
        }
        add_child_node(std::move(map));
    }
    if (const engine::TiledMap* enemies = enemies_map()) {
        if (auto layer = engine::MapBuilder::build(*enemies)) {
            layer->set_name("Enemies");
            add_child_node(std::move(layer));
        }
    }
    create_child<engine::CameraDirector2D>("CameraDirector2D");
    create_child<engine::Node2D>("SharedObjects");
    add_child(std::make_unique<DialogSystem>());
    auto* cover = create_child<engine::CanvasLayer>("FadeLayer");
    cover->set_layer(LevelFade::COVER_LAYER);
    fade_rect_ = cover->create_child<engine::ColorRect>("FadeRect");
    fade_rect_->set_color(engine::Color(0, 0, 0, 1));
    fade_rect_->set_size({256, 224});
}

void EnemyGalleryLevel::_enter_tree() {
    LevelFade::show_black(fade_rect_);
    EventBus::get().level_on_level_enter.emit();
}

void EnemyGalleryLevel::_ready() {
    // A death reloads the level the record names.
    SceneManager& scenes = SceneManager::get();
    Global& global = Global::get();
    if (scenes.current_level && global.player_data) {
        const SceneManager::Levels level = scenes.get_level_key_by_value(*scenes.current_level);
        if (level != SceneManager::Levels::None) global.player_data->current_scene = static_cast<int>(level);
    }
    EventBus& bus = EventBus::get();
    bus.on_game_ready.connect(this, &EnemyGalleryLevel::on_game_ready, engine::CONNECT_ONE_SHOT);
    bus.level_on_level_loaded.emit();
}

void EnemyGalleryLevel::on_game_ready() {
    // A level exit keeps input locked across the load for the next level to release; the
    // gallery has no intro, so it hands the hero back at once.
    if (auto* global = Global::instance()) global->set_input_locked(false);
    spawn_hero();
    run_task(LevelFade::fade_in_from_black(this, fade_rect_, FADE_IN_SEC));
}

void EnemyGalleryLevel::spawn_hero() {
    auto made = engine::SceneRegistry::instance().instantiate(Player::SCENE_PATH);
    auto* hero = dynamic_cast<Player*>(made.get());
    if (!hero) {
        engine::warning("level '{}': the hero scene '{}' is not registered", name(), Player::SCENE_PATH);
        return;
    }
    if (const auto* start = get_node_or_null<engine::Node2D>(START_POINT)) {
        hero->set_position(start->global_position() - global_position());
    } else {
        engine::warning("level '{}': no start point '{}'", name(), START_POINT);
    }
    made.release();
    hero_ = add_child(std::unique_ptr<Player>(hero));
    ServiceLocator::get().PlayerInstance = hero_;
    EventBus::get().on_player_spawned.emit(hero_);
    for (engine::Node* node : get_tree()->get_nodes_in_group(engine::VirtualCamera2D::GROUP)) {
        auto* camera = dynamic_cast<engine::VirtualCamera2D*>(node);
        if (camera && is_ancestor_of(camera)) camera->set_follow_target(hero_->camera);
    }
}

void EnemyGalleryLevel::_exit_tree() {
    // As a boss level's director does on leaving: a lock on the hero is not the next level's
    // to release.
    if (auto* global = Global::instance()) global->set_input_locked(false);
    EventBus::get().level_on_level_exit.emit();
}

}  // namespace game
