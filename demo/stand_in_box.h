#pragma once

#include "engine/physics/character_body_2d.h"

namespace engine {

// A hero stand-in for test maps: a 12 x 16 box that falls under the world's gravity and walks
// back and forth at `walk_speed`, turning at walls and jumping every `jump_interval` steps.
// Scene path "engine/stand_in_box".
class StandInBox : public CharacterBody2D {
public:
    explicit StandInBox(std::string name = "StandInBox");

    real_t walk_speed = 60;
    real_t jump_speed = 260;
    // Physics steps between jumps (0: never jumps).
    int jump_interval = 90;

protected:
    void _physics_process(double delta) override;

private:
    real_t direction_ = 1;
    int steps_ = 0;
};

}  // namespace engine
