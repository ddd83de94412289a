#include "game/game_setup.h"

#include "engine/core/application.h"

namespace game {

void setup(engine::Application&) {
    // The game's services and root scene are added here as they are built.
}

}  // namespace game
