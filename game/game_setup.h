#pragma once

namespace engine {
class Application;
}

namespace game {

// Adds the game's services and its root scene to the application's tree before it starts.
void setup(engine::Application& app);

}  // namespace game
