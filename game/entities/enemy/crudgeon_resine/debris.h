#pragma once

#include "engine/math/vec2.h"
#include "engine/render/sprite_2d.h"

namespace game {

// A piece of resin thrown out by the resin thrower's pop: it flies and spins under its own
// gravity and is gone after `lifetime` (or once it leaves the screen, when it has a notifier).
class ResineDebris : public engine::Sprite2D {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/crudgeon_resine/debris";

    ResineDebris();
    ~ResineDebris() override;

    // Exported tunables: px/s^2 and seconds.
    float gravity = 220.0f;
    double lifetime = 5.0;

    engine::Vec2 velocity;
    // rad/s, clockwise on screen when positive.
    float angular_velocity = 0.0f;
    double age = 0.0;

    // Takes the texture (when `texture_path` is not empty), the velocity, the spin and a
    // uniform scale.
    void launch(std::string_view texture_path, engine::Vec2 vel, float ang, float scl);

protected:
    void _ready() override;
    void _process(double delta_sec) override;
};

}  // namespace game
