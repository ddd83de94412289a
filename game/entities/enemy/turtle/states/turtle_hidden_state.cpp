/*
 * Keeps the turtle shut in its shell while a timer runs down on screen, then lets it emerge.
 */
#include "game/entities/enemy/turtle/states/turtle_hidden_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/turtle/states/turtle_emerge_state.h"
#include "game/entities/enemy/turtle/turtle.h"

namespace game {

void TurtleHiddenState::enter(const engine::Variant&) {
    Turtle& turtle = owner();
    turtle.set_vulnerable(false);
    turtle.sprite->play("shell");
    wake_timer = turtle.wake_time;
}

BaseState* TurtleHiddenState::physics_process(double delta) {
    Turtle& turtle = owner();
    // Zero sideways speed still applies gravity, so a shell in the air keeps falling while it
    // waits.
    turtle.move_step(0.0f, delta);
    if (!turtle.is_on_screen()) {
        wake_timer = turtle.wake_time;
        return nullptr;
    }
    wake_timer -= delta;
    return wake_timer <= 0.0 ? turtle.emerge_state : nullptr;
}

}  // namespace game
