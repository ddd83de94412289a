#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/snarvel_wheel/wheel.h"
#include "game/entities/enemy/timed_attacker.h"

namespace game {

// A Snarvel who stands and hurls a spinning wheel the way he faces every `attack_time` (4 s)
// of on-screen time, the first `spawn_wait` after he shows.
class SnarvelWheel : public TimedAttacker {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_wheel/snarvel_wheel";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_wheel";

    SnarvelWheel();

    float throw_speed_x = 260.0f;
    float throw_speed_y = -180.0f;
    double spin_speed = 12.0;
    engine::Node2D* shoot_point = nullptr;
    std::shared_ptr<const engine::AudioStream> shoot_sound;
    std::string wheel_scene = Wheel::SCENE_PATH;

protected:
    int release_frame() const override { return 2; }
    void release() override;
};

}  // namespace game
