/*
 * Turns the turtle into a corpse on entry, with the state's parameter as its launch velocity.
 */
#include "game/entities/enemy/turtle/states/turtle_dead_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/turtle/turtle.h"

namespace game {

void TurtleDeadState::enter(const engine::Variant& params) {
    Turtle& turtle = owner();
    turtle.spawn_item();
    turtle.set_vulnerable(false);
    turtle.sprite->play("shell");
    turtle.velocity = params.as_vec2();
    // With an empty mask no floor or wall stops the fall.
    turtle.set_collision_mask(0);
    turtle.set_z_index(Enemy::Z_INDEX_DEAD);
    turtle.free_after_death();
}

}  // namespace game
