#pragma once

#include "engine/math/vec2.h"
#include "engine/render/sprite_2d.h"

namespace game {

// One falling piece of the burst spike girder: drawn over the arena, it falls under its own
// `gravity`, turns at its spin, touches nothing and is gone `lifetime` s after it appeared (the
// wait holds while the game is paused).
class GirderDebris : public engine::Sprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/grimshank/girder_debris";
    static constexpr const char* DEFAULT_TEXTURE = "sprites/bosses/spike_girder#piece_beam";
    static constexpr int DRAW_ORDER = 100;

    GirderDebris();

    // Exported tunables: px/s^2 and seconds.
    double gravity = 420.0;
    double lifetime = 3.0;

    engine::Vec2 velocity;
    // rad/s, clockwise on screen when positive.
    float spin = 0.0f;

    void launch(engine::Vec2 launch_velocity, float rotation_speed);

protected:
    void _ready() override;
    void _process(double delta_sec) override;
};

}  // namespace game
