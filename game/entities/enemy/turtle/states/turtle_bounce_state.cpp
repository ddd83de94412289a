/*
 * Pushes the turtle away from the wall with a fading speed until the timer sends it to the hidden
 * state.
 */
#include "game/entities/enemy/turtle/states/turtle_bounce_state.h"

#include "engine/math/math_funcs.h"
#include "game/entities/enemy/turtle/states/turtle_hidden_state.h"
#include "game/entities/enemy/turtle/turtle.h"

namespace game {

void TurtleBounceState::enter(const engine::Variant&) {
    Turtle& turtle = owner();
    turtle.spawn_wall_impact();
    _bounce_timer = turtle.bounce_time;
    // Opposite to the drive: a move_direction of 1 gives a negative speed. move_direction itself
    // stays pointed at the wall.
    _bounce_speed = turtle.bounce_speed * static_cast<float>(-turtle.move_direction);
}

BaseState* TurtleBounceState::physics_process(double delta) {
    Turtle& turtle = owner();
    _bounce_speed = engine::move_toward(_bounce_speed, 0.0f, turtle.bounce_decel * static_cast<float>(delta));
    turtle.move_step(_bounce_speed, delta);
    _bounce_timer -= delta;
    return _bounce_timer <= 0.0 ? turtle.hidden_state : nullptr;
}

}  // namespace game
