#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/command_line.h"

namespace engine {
class Application;
class Node;
class SceneTree;
}  // namespace engine

namespace game {

// The command line the game was started with: setup() records it; tests set their own.
const engine::CommandLine& command_line();
void set_command_line(engine::CommandLine command_line);
// The game's own switches ("--bot", "--pop", ...), which may also stand among the engine
// options: the start-up reader accepts them there without calling them unknown.
const std::vector<std::string_view>& command_line_switches();

// Constructs the game's singleton services in the order of the singleton list, for a game on
// `tree` (its input and device service; "--bot" of command_line() makes a bot run).
std::vector<std::unique_ptr<engine::Node>> construct_services(engine::SceneTree& tree);

// Replaces the loaded translations with the game's tables ("i18n" in the assets folder).
void load_translations();

// Puts the services, (`with_root_scene`) the root scene and (a level key in `start_level`)
// that level on its own under the root of `tree`, all constructed before any of them enters
// the tree. Tests call it on a tree of their own.
void start_game(engine::SceneTree& tree, bool with_root_scene, const std::string& start_level = {});

// The scene path of a level key.
std::optional<std::string> find_level_scene(const std::string& key);

// Adds the game's services and its root scene (or the level of --scene) to the application's
// tree before it starts. False when --scene names something the game does not know, which
// the engine then starts on its own (a map or an engine scene).
bool setup(engine::Application& app);

}  // namespace game
