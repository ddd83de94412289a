#pragma once

#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/easing.h"
#include "engine/render/node2d.h"
#include "game/global/scene_manager.h"

namespace engine {
class ColorRect;
}

namespace game {

class OutroCutScenes;
class Player;
class Room;
class RoomController;

// The root of a boss level: it stages the whole fight, from the level entering the tree until
// it asks for the next level. It covers the screen, announces the level, builds the arena from
// its map, spawns the hero in his armoured form at full health, takes the room camera, places
// the boss, plays the intro behind the letterbox bars, shuts the hero in, starts the fight,
// waits for the boss's death, then plays the win pose, fades the music, lets queued achievement
// toasts show, plays the outro and loads the next level. Each boss level is a subclass that
// fills in the hooks where its arena differs; it never writes the player record's current
// level, so a death in the arena reloads the regular level before it.
class BossArenaDirector : public engine::Node2D {
public:
    // The screen layer of the outro, and the outro's name in it.
    static constexpr const char* OVERLAY_NAME = "Overlay";
    static constexpr const char* CUT_SCENE_NAME = "CutScenes";
    static constexpr double CUTSCENE_OPEN_SEC = 0.5;
    static constexpr double CUTSCENE_CLOSE_SEC = 0.3;
    static constexpr double MUSIC_FADE_SEC = 1.5;
    static constexpr double WIN_POSE_SEC = 2.0;

    // Builds the arena named `name` from the map of `map_key`; `next_level` follows it.
    BossArenaDirector(std::string name, const std::string& map_key, SceneManager::Levels next_level);
    ~BossArenaDirector() override;

    // ---- Links and tunables (found in the map by marker name; a subclass may change them) ----
    Room* room = nullptr;
    engine::Node2D* player_spawn_point = nullptr;
    std::string boss_scene;
    // The outro played after the victory; none goes straight to the next level.
    engine::WeakRef<OutroCutScenes> cut_scene;
    std::string main_music;
    double victory_animation_delay = 0.75;
    engine::ColorRect* level_fade_rect = nullptr;
    double level_fade_in_duration = 0.45;
    engine::TransitionType level_fade_transition = engine::TransitionType::SINE;
    engine::EaseType level_fade_ease = engine::EaseType::IN_OUT;
    RoomController* room_controller = nullptr;

    // The hero this director spawned, and the boss it placed (both its children).
    Player* hero() const;
    engine::Node2D* boss() const { return boss_.get(); }
    SceneManager::Levels next_level() const { return next_level_; }
    // Where the fight is: true from the battle start until the boss's death.
    bool battle_running() const { return battle_running_; }
    // True from the boss's death on (the victory is under way and the hero cannot die).
    bool victory_started() const { return victory_started_; }

    // A marker of the map by name, or null with a warning.
    engine::Node2D* find_marker(const std::string& marker_name) const;

    // ---- Steps of the sequence ----
    engine::Task place_player();
    engine::Task start_cutscene(double wait_sec = CUTSCENE_OPEN_SEC);
    engine::Task end_cutscene();
    // The room's side walls on or off at the end of the step (with `now`, also at once).
    void set_side_walls(bool enabled, bool now = false);

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

    // ---- Hooks ----
    // Music when the director becomes ready (the skeleton plays `main_music`).
    virtual void start_music();
    // The staging from the hero's placement to the battle start, the boss placed and its intro
    // played; returns once the fight is running.
    virtual engine::Task stage_fight() = 0;
    // The boss's death signal, once the boss is placed.
    virtual engine::Signal<>* boss_dead_signal() = 0;
    // The hero died while the director held him (the fight is lost; his reload stands).
    virtual void on_hero_died() {}
    // Whatever a level does right before the next one loads (a stage-card flag).
    virtual void before_next_level() {}
    // Right after the hero's win pose (the knocked-out boss falls silent).
    virtual void after_win_pose() {}

    // Skeleton pieces the hooks use.
    engine::Task open_room();
    engine::Task fade_in();
    void take_room_camera();
    // The camera of `target` taken, following the hero or standing still.
    void take_room_camera(Room* target, bool follow_hero);
    // The boss scene made at `at` (level coordinates) and added to the arena; null with a warning.
    // `before_adding` sets up the made boss before it enters the tree.
    engine::Node2D* add_boss(engine::Vec2 at, const std::function<void(engine::Node2D&)>& before_adding = {});
    // Sets the boss running flag and emits the battle start.
    void announce_battle_started();
    // From the boss's death on, leftover shots and blasts no longer hurt the hero, so that the
    // victory is not lost; a hero already dead stays dead.
    void shield_hero();

private:
    engine::Task on_game_ready();
    engine::Task finish_battle();
    void on_player_destroyed();

    SceneManager::Levels next_level_;
    engine::WeakRef<Player> hero_;
    engine::WeakRef<engine::Node2D> boss_;
    bool battle_running_ = false;
    bool victory_started_ = false;
    bool hero_died_ = false;
};

}  // namespace game
