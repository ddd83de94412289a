#pragma once

#include <string>

#include "engine/render/node2d.h"

namespace engine {
class ColorRect;
}

namespace game {

class Player;

// The enemy gallery (started with --scene=levels/enemy_gallery): the test map with its room
// cameras and one enemy of each kind laid over it, a "SharedObjects" node for spawned objects,
// the dialog system, and a black cover that fades out once the game is ready. It announces its
// entering, loading and leaving like a real level and places the hero at the map's
// "PlayerStart" point when the game is ready (the room cameras follow him).

class EnemyGalleryLevel : public engine::Node2D {
public:
    EnemyGalleryLevel();

    static constexpr double FADE_IN_SEC = 0.5;
    static constexpr const char* GALLERY_NAME = "enemy_gallery";
    static constexpr const char* GALLERY_SCENE = "levels/enemy_gallery";
    // The map's marker the hero starts at.
    static constexpr const char* START_POINT = "test_level/Objects/PlayerStart";

    // The hero placed by this level, or null before the game is ready.
    Player* hero() const { return hero_; }

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

private:
    void on_game_ready();
    void spawn_hero();

    engine::ColorRect* fade_rect_ = nullptr;
    Player* hero_ = nullptr;
};

}  // namespace game
