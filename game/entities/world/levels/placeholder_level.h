#pragma once

#include <string>

#include "engine/render/node2d.h"

namespace engine {
class ColorRect;
}

namespace game {

// A stand-in for a level that is not built yet: the test map with its stand-in hero and room
// cameras, a "SharedObjects" node for spawned objects, and a black cover that fades out once
// the game is ready. It announces its entering, loading and leaving like a real level.
class PlaceholderLevel : public engine::Node2D {
public:
    explicit PlaceholderLevel(std::string name);

    static constexpr double FADE_IN_SEC = 0.5;

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

private:
    void on_game_ready();

    engine::ColorRect* fade_rect_ = nullptr;
};

}  // namespace game
