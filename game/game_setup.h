#pragma once

#include <memory>
#include <vector>

namespace engine {
class Application;
class Node;
}  // namespace engine

namespace game {

// Constructs the game's singleton services in the order of the singleton list.
std::vector<std::unique_ptr<engine::Node>> construct_services();

// Puts the services and (`with_root_scene`) the root scene under `window_root`, all
// constructed before any of them enters the tree. Tests call it on a tree of their own.
void start_game(engine::Node* window_root, bool with_root_scene);

// Adds the game's services and its root scene to the application's tree before it starts.
void setup(engine::Application& app);

}  // namespace game
