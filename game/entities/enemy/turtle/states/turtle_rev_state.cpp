/*
 * Holds the turtle in place while it shakes and puffs, then starts the drive. The shake is drawn
 * through the sprite's offset alone, so the body and its collisions stay still.
 */
#include "game/entities/enemy/turtle/states/turtle_rev_state.h"

#include <cmath>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/turtle/states/turtle_drive_state.h"
#include "game/entities/enemy/turtle/turtle.h"

namespace game {

void TurtleRevState::enter(const engine::Variant&) {
    Turtle& turtle = owner();
    turtle.set_vulnerable(true);
    turtle.move_direction = turtle.flip_base_direction();
    turtle.sprite->play("rev");
    _rev_timer = turtle.rev_time;
    _elapsed = 0.0;
    _dust_timer = turtle.rev_dust_interval;
    // The shake is added to this saved x, not to the current offset, so it cannot drift.
    _sprite_offset_x = turtle.sprite->offset().x;
}

void TurtleRevState::exit() {
    // Ends the shake wherever it stopped; y keeps its current value.
    engine::AnimatedSprite2D* sprite = owner().sprite;
    sprite->set_offset({_sprite_offset_x, sprite->offset().y});
}

BaseState* TurtleRevState::physics_process(double delta) {
    Turtle& turtle = owner();
    turtle.move_step(0.0f, delta);
    _elapsed += delta;
    // Rounded below to whole pixels: with an amplitude of 1, a sine of 0.4 draws no shift and 0.6
    // draws one pixel.
    const double shake = std::sin(_elapsed * turtle.rev_shake_speed) * turtle.rev_shake_pixels;
    turtle.sprite->set_offset({_sprite_offset_x + static_cast<float>(std::round(shake)), turtle.sprite->offset().y});
    _dust_timer -= delta;
    if (_dust_timer <= 0.0) {
        turtle.spawn_drive_dust();
        _dust_timer = turtle.rev_dust_interval;
    }
    _rev_timer -= delta;
    if (_rev_timer > 0.0) return nullptr;
    // The burst as it drives off (the offset is restored on the way out).
    turtle.spawn_drive_dust();
    return turtle.drive_state;
}

}  // namespace game
