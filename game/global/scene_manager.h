#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "game/global/service.h"

namespace game {

class Game;

// Every change of level and every return to the main menu: fade to black, free the interface
// and the old level, play the transition screen while the new level waits, add the level,
// then put the HUD in place and announce on_game_ready. A watchdog finishes a transition whose
// screen never does. For a level started on its own it also makes the game root.
class SceneManager : public engine::Node, public Service<SceneManager> {
public:
    // Integer values are part of the save format: never reorder.
    enum class Levels {
        None = 0,
        Test = 1,
        Level1 = 2,
        Level1Boss = 3,
        Level2 = 4,
        Level2Boss = 5,
        Level3 = 6,
        Level3Boss = 7,
        Level4 = 8,
        Level4Boss = 9,
        Level5 = 10,
        Level5Boss = 11,
        LevelFinal1 = 12,
        LevelFinal2 = 13,
        LevelFinal3 = 14,
    };
    struct LevelEntry {
        std::string key;
        std::string scene;
        Levels value;
    };
    static constexpr double TRANSITION_WATCHDOG_SEC = 12.0;
    static constexpr const char* LEVEL_SCENES_FOLDER = "entities/world/levels/scenes/";

    // Connects its event-hub handlers: the hub is constructed before it.
    SceneManager();
    ~SceneManager() override;

    std::string game_scene = "entities/game/game";
    std::string main_menu_gui_scene = "entities/gui/main_menu/main_menu";
    std::string level_gui_scene = "entities/gui/level_ui/gui";
    std::string loading_screen = "entities/gui/scene_transition_screen";
    // Level key -> scene path, one row per level.
    std::vector<LevelEntry> levels;
    static std::vector<LevelEntry> default_levels();

    // Starts loading the level of `key`; dropped silently while a load runs or for an unknown key.
    void load_level(const std::string& key);
    void load_level_by_index(Levels level);
    // Frees interface and level and opens the main menu; its title sequence plays the first time.
    void load_main_menu();
    std::string get_level_name_by_index(Levels level) const;
    Levels get_level_key_by_value(std::string_view value) const;
    // The scene path of a level key, if it is one.
    std::optional<std::string> scene_of(std::string_view key) const { return scene_in(levels, key); }
    static std::optional<std::string> scene_in(const std::vector<LevelEntry>& table, std::string_view key);

    std::optional<std::string> current_level;
    std::optional<std::string> current_level_scene_to_load;
    std::unique_ptr<engine::Node> scene_resource_to_load;
    engine::WeakRef<Game> game;
    // The main menu has been shown once: later showings skip its title sequence.
    bool has_played_intro = false;
    bool is_loading = false;

protected:
    void _ready() override;

private:
    engine::Task run_load(std::string key, std::string path);
    void arm_watchdog();
    void on_transition_finish();
    void on_level_loaded();
    void on_register_game(Game* component);
    // The root as recorded, else the one in the GameInstance slot (made but not yet ready).
    Game* root_scene() const;
    // Frees everything in the interface layer; true when there was something to free.
    void empty_interface();
    // Detaches every level node (they leave the tree now) and frees them at the frame's end.
    void unload_levels();
    bool is_level_scene(const engine::Node* node) const;
    void release_at_frame_end(std::unique_ptr<engine::Node> node);

    int load_token_ = 0;
    engine::WeakRef<engine::Node> transition_screen_;
};

}  // namespace game
