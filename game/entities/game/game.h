#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"

namespace engine {
class AudioStream;
class AudioStreamPlayer;
class CanvasLayer;
class Node2D;
}  // namespace engine

namespace game {

// The root scene of the running game. It owns the interface layer (disclaimer, menus,
// transition screen, HUD) and the level container, hands its three sound players to the sound
// service, runs the start-up sequence (disclaimer, then main menu and title music), and saves
// before quitting on a close or back request.
class Game : public engine::Node {
public:
    // Resource path of the root scene.
    static constexpr const char* SCENE_PATH = "entities/game/game";
    static constexpr int GUI_LAYER = 100;

    // Builds the root's children, takes the GameInstance slot, applies the stored settings and
    // loads the player record (the services are constructed but not ready yet), or has that
    // done early in the second frame when the save service puts its read off (headless runs:
    // the first frame does not wait for the save key). The disclaimer's texts wait for it.
    Game();
    ~Game() override;

    engine::CanvasLayer* gui_container = nullptr;
    engine::Node2D* level_container = nullptr;
    engine::AudioStreamPlayer* audio_player = nullptr;
    engine::AudioStreamPlayer* audio_loop_player = nullptr;
    engine::AudioStreamPlayer* music_player = nullptr;
    // The title music's intro (plays once) and main part (loops). Loaded on first call: a run
    // that never reaches the main menu never reads them, and a run without mixing never
    // synthesizes them (the streams render as they play).
    const std::shared_ptr<const engine::AudioStream>& intro_music();
    const std::shared_ptr<const engine::AudioStream>& main_music();

    bool is_exit_saved = false;
    // The stored settings are applied and the player record is loaded.
    bool is_save_applied() const { return save_applied_; }
    // False skips the disclaimer and the main menu (a level started on its own).
    bool need_load_main_menu = true;

    // Where objects spawned at run time go: the "SharedObjects" of the level in the level
    // container, else that of the level holding the hero (a level started on its own), else
    // the level container itself; never a level node.
    engine::Node* get_level_spawn_container() const;
    // The window's close request or the platform's back request: save, then quit.
    void on_close_request();

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    engine::Task run_disclaimer();
    void on_music_finished();
    void apply_save();
    // The exit save: the player record only once it has been loaded, so that a quit before
    // then cannot write a fresh record over the stored one.
    void save_on_exit();

    std::shared_ptr<const engine::AudioStream> intro_music_;
    std::shared_ptr<const engine::AudioStream> main_music_;
    bool save_applied_ = false;
    engine::Signal<> save_applied;
    // The "SharedObjects" last found under the container's first level (every shot asks).
    mutable engine::WeakRef<engine::Node> spawn_container_;
};

}  // namespace game
