/*
 * Plays the emerge animation with the turtle open to hits; the sprite's signal only sets a flag,
 * and the next physics step makes the change of state.
 */
#include "game/entities/enemy/turtle/states/turtle_emerge_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/turtle/states/turtle_rev_state.h"
#include "game/entities/enemy/turtle/turtle.h"

namespace game {

void TurtleEmergeState::enter(const engine::Variant&) {
    Turtle& turtle = owner();
    turtle.set_vulnerable(true);
    turtle.decide_direction_on_emerge();
    _finished = false;
    turtle.sprite->play("emerge");
    _finished_connection = turtle.sprite->animation_finished.connect(this, [this] { _finished = true; });
}

void TurtleEmergeState::exit() {
    // Without this, later animations would still set the flag, and each new entry would add
    // another connection.
    owner().sprite->animation_finished.disconnect(_finished_connection);
    _finished_connection = 0;
}

BaseState* TurtleEmergeState::physics_process(double delta) {
    Turtle& turtle = owner();
    turtle.move_step(0.0f, delta);
    return _finished ? turtle.rev_state : nullptr;
}

}  // namespace game
