#pragma once

#include <string>

#include "engine/render/node2d.h"

namespace engine {
class ColorRect;
}

namespace game {

class Player;

// A stand-in for a level that is not built yet: the test map with its room cameras, a
// "SharedObjects" node for spawned objects, the dialog system, and a black cover that fades out once the game is
// ready. It announces its entering, loading and leaving like a real level, records itself as
// the level the hero comes back to after a death, and places the hero at the map's
// "PlayerStart" point when the game is ready (the room cameras follow him), releasing the
// input lock that a level exit leaves for boss levels. The stand-ins of the boss levels not
// built yet have an exit in the first room instead of a fight: walking into it plays the
// level's outro (levels 2 to 4, held in the layer OVERLAY_NAME as its child "CutScenes") and
// loads the next level.

class PlaceholderLevel : public engine::Node2D {
public:
    explicit PlaceholderLevel(std::string name);

    static constexpr double FADE_IN_SEC = 0.5;
    // The stand-in made with this name and registered at GALLERY_SCENE (started with
    // --scene=levels/enemy_gallery) adds one enemy of each kind to the test map.
    static constexpr const char* GALLERY_NAME = "enemy_gallery";
    static constexpr const char* GALLERY_SCENE = "levels/enemy_gallery";
    // The map's marker the hero starts at.
    static constexpr const char* START_POINT = "test_level/Objects/PlayerStart";

    // The boss stand-ins' screen layer of the outro, and their exit.
    static constexpr const char* OVERLAY_NAME = "Overlay";
    static constexpr engine::Vec2 EXIT_POSITION{224, 184};
    static constexpr engine::Vec2 EXIT_SIZE{16, 48};

    // The hero placed by this level, or null before the game is ready.
    Player* hero() const { return hero_; }

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

private:
    void on_game_ready();
    void spawn_hero();
    void add_boss_exit(int boss);

    engine::ColorRect* fade_rect_ = nullptr;
    Player* hero_ = nullptr;
};

}  // namespace game
