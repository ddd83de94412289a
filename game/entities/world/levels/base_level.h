#pragma once

#include <string>

#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/math/easing.h"
#include "engine/render/node2d.h"
#include "game/global/scene_manager.h"
#include "game/global/test_start_level.h"

namespace engine {
class ColorRect;
}

namespace game {

class Game;
class Player;
class Room;
class RoomController;

// The root of every playable level. It is built from the level's Tiled map
// (assets/levels/world/<key>.tmj, see docs/LEVELS.md): the map's rooms go under a
// RoomController, its start markers become the root's children, its enemies and resettable
// objects go into the containers of the rooms that hold them. The root covers the level in
// black while it is built, refills the hero's health on the level's first visit in a save,
// loads and writes the level's record (section LEVEL), places the hero at the level start or
// at his respawn point once the game is ready, plays the level's music (and a room's own
// music while the camera shows that room) and fades the level in with one-shot sounds muted.
class BaseLevel : public engine::Node2D, public TestStartLevel {
public:
    // A spawn within this many pixels of the level start counts as a start from the start.
    static constexpr engine::real_t START_POINT_TOLERANCE = 1.0f;
    // Where the maps of levels are, under the assets folder.
    static constexpr const char* MAPS_FOLDER = "levels/world";
    static constexpr const char* SHARED_OBJECTS = "SharedObjects";

    // Builds the level named `name` of value `level` from the map of `map_key`.
    BaseLevel(std::string name, SceneManager::Levels level, const std::string& map_key);
    ~BaseLevel() override;

    engine::Node2D* level_start_point = nullptr;
    engine::Node2D* test_start_point = nullptr;
    engine::ColorRect* level_fade_rect = nullptr;
    RoomController* room_controller = nullptr;
    // Seconds of the fade-in once the hero is placed.
    double level_fade_in_duration = 0.45;
    // Developer switch: always start at test_start_point and leave the respawn point alone.
    bool need_use_test_start_position = false;
    bool test_start_used() const override { return need_use_test_start_position; }
    // Resource paths of the level's loop music and of its intro; empty for none.
    std::string level_music;
    std::string level_music_intro;
    engine::TransitionType level_fade_transition = engine::TransitionType::SINE;
    engine::EaseType level_fade_ease = engine::EaseType::IN_OUT;

    // The level record: {"level", "player_position", "checkpoint"}.
    engine::Dictionary level_data;

    SceneManager::Levels level() const { return level_; }
    // The level's key in the save file ("level1", "test_level", ...).
    std::string level_key() const;
    // Builds the map of `map_key` as `level`'s first child "Map", its rooms moved under
    // `controller` and its enemies and resettable objects into the rooms that hold them; null
    // (with a warning) when the map cannot be built. The boss arenas build their maps so too.
    static engine::Node2D* build_level_map(engine::Node2D& level, RoomController& controller, const std::string& map_key);
    // The parts every level root carries besides its map: the camera director, the container of
    // spawned objects, the dialog system and the black cover (returned).
    static engine::ColorRect* add_level_services(engine::Node2D& level);
    // Spawns the hero at the level start or at his respawn point.
    void place_player();
    // Writes the level record (respawn point from the player record), with the delayed write.
    void on_level_save();
    // Placement, music and fade-in; Level1 adds its hint after it.
    virtual engine::Task on_game_ready();
    void on_register_game_component(Game* component);
    // Plays the room's own music, or the level's when it has none.
    void on_active_room_changed(Room* room);
    bool music_played() const { return music_played_; }
    // The resource path of the music playing now (empty: none).
    const std::string& active_music() const { return active_music_; }
    // Whether the last placement counted as a start from the level start.
    bool spawned_from_start() const { return spawned_from_start_; }

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

private:
    void build_from_map(const std::string& map_key);
    void start_music();

    SceneManager::Levels level_;
    bool music_played_ = false;
    bool spawned_from_start_ = false;
    std::string active_music_;
};

}  // namespace game
