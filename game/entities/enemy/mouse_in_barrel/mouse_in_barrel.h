#pragma once

#include "game/entities/enemy/enemy.h"

namespace engine {
class RayCast2D;
}  // namespace engine

namespace game {

class MouseInBarrelJumpState;
class MouseInBarrelRunState;

// A mouse let out of a barrel: it hops out facing the hero, then runs one way until it dies,
// hopping over walls low enough (the high ray sees nothing, the roof ray leaves room for the
// hop) and turning at high ones or under a low ceiling. It never turns toward the hero again.
// Speeds are per step: velocity = speed x direction x step time.
class MouseInBarrel : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/mouse_in_barrel/mouse_in_barrel";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/mouse_in_barrel";

    MouseInBarrel();
    ~MouseInBarrel() override;

    // Exported tunables.
    // Per step: 4000 runs 66.7 px/s at 60 steps a second.
    float speed = 4000.0f;
    // px/s^2.
    float gravity = 500.0f;
    // Upward speeds (px/s) of the hop out of the barrel and of the hop over a low wall.
    float start_jump_force = 30.0f;
    float jump_force = 30.0f;

    // Links.
    // A wall ahead at body height, a wall ahead that reaches high, a ceiling above.
    engine::RayCast2D* wall_check_ray = nullptr;
    engine::RayCast2D* wall_top_check_ray = nullptr;
    engine::RayCast2D* roof_check_ray = nullptr;
    MouseInBarrelRunState* run_state = nullptr;
    MouseInBarrelJumpState* jump_state = nullptr;

    // +1 runs right, -1 left.
    float move_direction = 1.0f;


    // One physics step of running (or flying through a hop): the horizontal speed the way
    // it runs, gravity, the slide.
    void run_step(double delta_sec);
    // Faces the other way and runs that way.
    void turn_around();

protected:
    void _enemy_ready() override;
};

}  // namespace game
