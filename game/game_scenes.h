#pragma once

namespace game {

// Registers the game's scenes under their resource paths. Safe to call more than once.
void register_game_scenes();

}  // namespace game
