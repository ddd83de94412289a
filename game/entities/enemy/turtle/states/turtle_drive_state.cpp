/*
 * Speeds the turtle up along its facing and hands over to the bounce state at a wall. Each step
 * moves first and then checks the ray.
 */
#include "game/entities/enemy/turtle/states/turtle_drive_state.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/turtle/states/turtle_bounce_state.h"
#include "game/entities/enemy/turtle/turtle.h"

namespace game {

void TurtleDriveState::enter(const engine::Variant&) {
    Turtle& turtle = owner();
    turtle.set_vulnerable(true);
    turtle.sprite->play("drive");
    // Taken from the drawn facing, so the drive cannot disagree with what the player sees.
    turtle.move_direction = turtle.flip_base_direction();
    _dust_timer = turtle.drive_dust_interval;
    current_speed = turtle.start_speed;
}

BaseState* TurtleDriveState::physics_process(double delta) {
    Turtle& turtle = owner();
    current_speed = std::min(current_speed + turtle.acceleration * static_cast<float>(delta), turtle.max_speed);
    turtle.move_step(current_speed * static_cast<float>(turtle.move_direction) * static_cast<float>(delta), delta);
    _dust_timer -= delta;
    if (_dust_timer <= 0.0) {
        turtle.spawn_drive_dust();
        _dust_timer = turtle.drive_dust_interval;
    }
    if (!turtle.wall_ahead()) return nullptr;
    // Kept for decide_direction_on_emerge(), which turns the next emergence away from this side.
    turtle.last_wall_dir = turtle.move_direction;
    return turtle.bounce_state;
}

}  // namespace game
