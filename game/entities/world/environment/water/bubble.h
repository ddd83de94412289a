#pragma once

#include "engine/render/node2d.h"
#include "game/global/poolable.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class RayCast2D;
}  // namespace engine

namespace game {

// A pooled air bubble that the hero releases under water: it rises and sways until it leaves
// the water (its area and ray stop finding a water body) or 30 s have passed, then goes back
// to its pool.
class Bubble : public engine::Node2D, public Poolable {
public:
    static constexpr const char* SCENE_PATH = "entities/world/enviroment/water/bubble";
    static constexpr double MAX_AGE_SEC = 30.0;
    static constexpr double DETECT_DELAY_SEC = 0.1;

    Bubble();

    // Rising speed, px/s.
    double pop_speed = 10.0;
    // The surface the hero saw when he let it go (kept for the record, not read).
    double surface_y = 0.0;
    double sway_amplitude = 4.0;
    double sway_speed = 6.0;
    engine::Area2D* detect_area = nullptr;
    engine::RayCast2D* detect_raycast = nullptr;

    void prepare_for_use() override;
    void prepare_for_pool() override;
    // Back to its pool; freed at the end of the frame when it has none.
    void despawn();

    double age() const { return _time; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    engine::AnimatedSprite2D* _sprite = nullptr;
    double _time = 0.0;
    double _detect_timer = DETECT_DELAY_SEC;
    bool _in_use = false;
};

}  // namespace game
