/*
 * Builds a level from its map in the constructor and then runs it from entering the tree to
 * leaving it. Entering covers the screen in black and loads the saved record; the game-ready event
 * then places the hero, starts the music and lifts the cover. The record in level_data decides
 * where the hero appears and is written back on a save event and on exit. Room changes afterwards
 * only switch the music. The building steps are static and take the level as an argument, so they
 * can serve a node that is not a BaseLevel.
 */
#include "game/entities/world/levels/base_level.h"

#include <map>
#include <optional>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/map_builder.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/scene_starter.h"
#include "engine/scene/tiled_map.h"
#include "engine/ui/color_rect.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_fade.h"
#include "game/entities/world/rooms/room.h"
#include "game/entities/world/rooms/room_controller.h"
#include "game/global/achievement_manager.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {

constexpr const char* KEY_LEVEL = "level";
constexpr const char* KEY_PLAYER_POSITION = "player_position";
constexpr const char* KEY_CHECKPOINT = "checkpoint";
// Object layers whose objects belong to the room that holds them.
constexpr const char* ENEMIES_LAYER = "Enemies";
constexpr const char* RESET_ITEMS_LAYER = "ResetItems";
constexpr const char* ROOMS_LAYER = "Rooms";
constexpr const char* TEST_START_POINT = "TestStartPoint";
constexpr const char* MAP_NODE = "Map";

// Each level's map, read and parsed once per run.
const engine::TiledMap* level_map(const std::string& key) {
    static std::map<std::string, std::optional<engine::TiledMap>> maps;
    // A map that failed to load is kept as an empty entry, so it is not read again and each later
    // call gets null. The returned pointer stays valid as more maps are added, since std::map does
    // not move its entries.
    auto found = maps.find(key);
    if (found == maps.end()) {
        const std::string path = engine::default_assets_dir() + "/" + BaseLevel::MAPS_FOLDER + "/" + key + ".tmj";
        found = maps.emplace(key, engine::TiledMap::load(path)).first;
    }
    return found->second ? &*found->second : nullptr;
}

// A node path written from a room's place in the map's "Rooms" layer, as seen from the room
// once it stands under the room controller.
std::string from_controller(const std::string& path) {
    // The longer prefix must be tested first, as it also begins with "../". "../../Markers/A"
    // becomes "../../Map/Markers/A", and "../RoomB" becomes "../../Map/Rooms/RoomB".
    if (path.starts_with("../../")) return fmt::format("../../{}/{}", MAP_NODE, path.substr(6));
    if (path.starts_with("../")) return fmt::format("../../{}/{}/{}", MAP_NODE, ROOMS_LAYER, path.substr(3));
    return path;
}

// The zero vector stands for "no position saved yet"; place_player then falls back to the level's
// start point.
engine::Dictionary default_record(SceneManager::Levels level) {
    engine::Dictionary record;
    record[KEY_LEVEL] = static_cast<int64_t>(level);
    record[KEY_PLAYER_POSITION] = engine::Vec2();
    record[KEY_CHECKPOINT] = engine::Vec2();
    return record;
}

}  // namespace

BaseLevel::BaseLevel(std::string name, SceneManager::Levels level, const std::string& map_key)
    : engine::Node2D(std::move(name)), level_(level) {
    level_data = default_record(level);
    build_from_map(map_key);
    // The cover must exist before the level enters the tree, because _enter_tree turns it black at
    // once.
    level_fade_rect = add_level_services(*this);
}

engine::ColorRect* BaseLevel::add_level_services(engine::Node2D& level) {
    level.create_child<engine::CameraDirector2D>("CameraDirector2D");
    level.create_child<engine::Node2D>(SHARED_OBJECTS);
    level.add_child(std::make_unique<DialogSystem>());
    auto* cover = level.create_child<engine::CanvasLayer>("FadeLayer");
    cover->set_layer(LevelFade::COVER_LAYER);
    auto* fade_rect = cover->create_child<engine::ColorRect>("FadeRect");
    // Opaque from the start, so the level stays hidden until the fade lifts the cover. The
    // rectangle is returned because the caller needs it for that fade.
    fade_rect->set_color(engine::Color(0, 0, 0, 1));
    fade_rect->set_size({256, 224});
    return fade_rect;
}

BaseLevel::~BaseLevel() = default;

void BaseLevel::build_from_map(const std::string& map_key) {
    room_controller = create_child<RoomController>("RoomController");
    engine::Node2D* placed = build_level_map(*this, *room_controller, map_key);
    if (!placed) return;
    // The loop hands on these same two pointers, so the comparison below can tell the markers
    // apart by address.
    for (const char* marker : {RoomController::LEVEL_START_POINT, TEST_START_POINT}) {
        auto* point = dynamic_cast<engine::Node2D*>(placed->find_child(marker));
        if (!point) continue;
        // The markers become direct children of the level and no longer hang on the map's layers.
        point->reparent(this);
        (marker == TEST_START_POINT ? test_start_point : level_start_point) = point;
    }
    if (!level_start_point) engine::warning("level '{}': the map has no '{}'", name(), RoomController::LEVEL_START_POINT);
}

engine::Node2D* BaseLevel::build_level_map(engine::Node2D& level, RoomController& controller, const std::string& map_key) {
    const engine::TiledMap* source = level_map(map_key);
    auto map = source ? engine::MapBuilder::build(*source) : nullptr;
    if (!map) {
        engine::warning("level '{}': map '{}' could not be built", level.name(), map_key);
        // Returned before anything has been added, so a failed build leaves the level and the
        // controller as they were.
        return nullptr;
    }
    map->set_name(MAP_NODE);
    engine::Node2D* placed = level.add_child(std::move(map));
    // The controller was made before the map, so the map has to be moved to come first among the
    // children.
    level.move_child(placed, 0);
    std::vector<Room*> rooms_placed;
    if (auto* rooms = placed->get_node_or_null(ROOMS_LAYER)) {
        for (engine::Node* node : rooms->get_children()) {
            auto* room = dynamic_cast<Room*>(node);
            if (!room) continue;
            // The limits are paths relative to the room, so they are rewritten to fit its new
            // parent; left alone they would point to the wrong nodes after the move.
            for (std::string* path : {&room->top_camera_limit, &room->bottom_camera_limit, &room->left_camera_limit,
                                      &room->right_camera_limit}) {
                *path = from_controller(*path);
            }
            room->reparent(&controller);
            rooms_placed.push_back(room);
        }
    }
    for (const char* layer_name : {ENEMIES_LAYER, RESET_ITEMS_LAYER}) {
        engine::Node* layer = placed->get_node_or_null(layer_name);
        if (!layer) continue;
        for (engine::Node* node : layer->get_children()) {
            auto* object = dynamic_cast<engine::Node2D*>(node);
            Room* room = nullptr;
            // The first room that contains the object takes it, so where rooms overlap the order
            // in the map decides.
            for (Room* candidate : rooms_placed) {
                if (object && candidate->contains_world_point(object->global_position())) {
                    room = candidate;
                    break;
                }
            }
            // Also reached by a node that is not a Node2D. It stays in its map layer, and below
            // this point the object is known to be non-null.
            if (!room) {
                engine::warning("level '{}': '{}' of layer '{}' lies in no room", level.name(), node->name(), layer_name);
                continue;
            }
            engine::Node2D* container = layer_name == ENEMIES_LAYER ? room->enemies_container : room->reset_items_container;
            // Worked out before the move and set after it, so the object stays where the map put
            // it: with a container at (256, 0), an object at (300, 40) gets (44, 40).
            const engine::Vec2 at = container->to_local(object->global_position());
            object->reparent(container);
            object->set_position(at);
        }
    }
    return placed;
}

std::string BaseLevel::level_key() const {
    auto* scenes = SceneManager::instance();
    return scenes ? scenes->get_level_name_by_index(level_) : std::string();
}

void BaseLevel::_enter_tree() {
    LevelFade::show_black(level_fade_rect);
    const std::string key = level_key();
    Storage* storage = Storage::instance();
    Global* global = Global::instance();
    // No stored record means the level has not been saved before, so the hero begins it with full
    // health. Leaving the level saves a record, so a return visit keeps his health as it is.
    if (storage && !storage->check_section_key_exists(Storage::SaveSection::LEVEL, key) && global &&
        global->player_data) {
        global->player_data->current_health = global->player_data->max_health;
    }
    if (storage) {
        const engine::Variant stored = storage->load(Storage::SaveSection::LEVEL, key);
        // Anything other than a dictionary is ignored, and the default record from the constructor
        // stays in force.
        if (const auto* record = stored.get_if<engine::Dictionary>()) level_data = *record;
    }
    if (auto* bus = EventBus::instance()) bus->level_on_level_enter.emit();
}

void BaseLevel::_ready() {
    if (auto* bus = EventBus::instance()) {
        bus->level_on_level_save.connect(this, &BaseLevel::on_level_save);
        bus->on_game_ready.connect(this, [this] { run_task(on_game_ready()); });
        bus->on_register_game_component.connect(this, &BaseLevel::on_register_game_component);
        bus->room_on_active_room_changed.connect(this, &BaseLevel::on_active_room_changed);
        // Sent after the connections are made, so whatever it sets off can already reach this
        // level.
        bus->level_on_level_loaded.emit();
    }
}

engine::Task BaseLevel::on_game_ready() {
    AudioManager* audio = AudioManager::instance();
    // Sound stays off until the fade is over. _exit_tree switches it on again as well, in case the
    // level is left in the middle of the fade.
    if (audio) audio->no_sound = true;
    place_player();
    start_music();
    co_await LevelFade::fade_in_from_black(this, level_fade_rect, level_fade_in_duration, level_fade_transition,
                                           level_fade_ease);
    // Fetched again because the manager may have gone while the coroutine was waiting.
    if ((audio = AudioManager::instance())) audio->no_sound = false;
}

void BaseLevel::place_player() {
    Global* global = Global::instance();
    if (!global || !global->player_data) return;
    PlayerData& data = *global->player_data;
    data.current_scene = static_cast<int>(level_);
    engine::Vec2 spawn = level_data.get(KEY_PLAYER_POSITION, engine::Vec2()).as_vec2();
    // The order of choice is the test start when it is switched on and present, then the saved
    // position, then the level's start point.
    if (spawn == engine::Vec2() && level_start_point) spawn = level_start_point->global_position();
    const bool test_start = need_use_test_start_position && test_start_point;
    if (test_start) {
        spawn = test_start_point->global_position();
    } else {
        // on_level_save copies this value into the record, so a test start is kept out of it and
        // cannot become the saved position.
        data.current_scene_start_position = spawn;
    }
    spawned_from_start_ = !test_start && level_start_point &&
                          spawn.distance_to(level_start_point->global_position()) <= START_POINT_TOLERANCE;
    if (auto* achievements = AchievementManager::instance()) achievements->notify_level_spawn(spawned_from_start_);
    if (Player* old = ServiceLocator::player_instance()) {
        old->queue_free();
        // queue_free removes the old hero only later, so the locator is cleared at once to keep
        // others from finding him.
        if (auto* locator = ServiceLocator::instance()) locator->PlayerInstance = nullptr;
    }
    auto made = engine::SceneRegistry::instance().instantiate(data.player_scene);
    auto* hero = dynamic_cast<Player*>(made.get());
    if (!hero) {
        engine::warning("level '{}': the hero scene '{}' is not registered", name(), data.player_scene);
        return;
    }
    // Ownership passes to the Player pointer only after the cast has succeeded; on failure the
    // unique_ptr still frees whatever was made.
    made.release();
    // Set before he enters the tree, so his own start-up code already sees the spawn point.
    hero->set_position(to_local(spawn));
    add_child(std::unique_ptr<Player>(hero));
    // Registered before the event, so listeners can also reach him through the locator.
    if (auto* locator = ServiceLocator::instance()) locator->PlayerInstance = hero;
    if (auto* bus = EventBus::instance()) bus->on_player_spawned.emit(hero);
}

void BaseLevel::on_level_save() {
    Global* global = Global::instance();
    // Without player data the position already in the record is kept, and the record is saved all
    // the same.
    if (global && global->player_data) level_data[KEY_PLAYER_POSITION] = global->player_data->current_scene_start_position;
    if (Storage* storage = Storage::instance()) storage->save(Storage::SaveSection::LEVEL, level_key(), level_data);
}

// A second chance for the music: if no music player existed at game-ready, start_music left its
// flag unset and can succeed now.
void BaseLevel::on_register_game_component(Game*) { start_music(); }

void BaseLevel::start_music() {
    if (music_played_) return;
    AudioManager* audio = AudioManager::instance();
    if (!audio || !audio->has_music_player()) return;
    music_played_ = true;
    // Noted even when it is empty, since on_active_room_changed compares with it to decide whether
    // to switch.
    active_music_ = level_music;
    if (level_music.empty()) {
        audio->stop_music();
        return;
    }
    engine::AudioLibrary& library = engine::AudioLibrary::get();
    if (!level_music_intro.empty()) {
        audio->play_music_with_intro(library.load(level_music_intro), library.load(level_music));
    } else {
        audio->play_music(library.load(level_music));
    }
}

void BaseLevel::on_active_room_changed(Room* room) {
    // Before the level's music has started there is nothing to switch, and start_music always
    // begins with the level's own track.
    if (!music_played_) return;
    const std::string& wanted = room && !room->room_music.empty() ? room->room_music : level_music;
    // Moving between rooms with the same track does not restart it. With level music A, a room
    // with B switches to B, and a following room without music returns to A.
    if (wanted == active_music_) return;
    active_music_ = wanted;
    AudioManager* audio = AudioManager::instance();
    if (!audio) return;
    if (wanted.empty()) {
        audio->stop_music();
    } else {
        audio->play_music(engine::AudioLibrary::get().load(wanted));
    }
}

void BaseLevel::_exit_tree() {
    if (AudioManager* audio = AudioManager::instance()) audio->no_sound = false;
    // Saved before the exit event, so its listeners find the record already stored.
    on_level_save();
    if (auto* bus = EventBus::instance()) {
        bus->level_on_level_exit.emit();
        bus->level_on_level_save.disconnect_owner(this);
        bus->on_game_ready.disconnect_owner(this);
        bus->room_on_active_room_changed.disconnect_owner(this);
    }
    if (Player* hero = ServiceLocator::player_instance()) {
        hero->queue_free();
        // The hero leaves with the level; clearing the pointer now keeps others from picking him
        // up while he waits to be freed.
        if (auto* locator = ServiceLocator::instance()) locator->PlayerInstance = nullptr;
    }
}

}  // namespace game
