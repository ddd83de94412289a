/*
 * Adds the impulse once at entry, then moves forward on a fixed direction until the floor is
 * found.
 */
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_jump_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"

namespace game {

void SnarvelWalkerJumperJumpState::enter(const engine::Variant& params) {
    SnarvelWalkerJumper& walker = owner();
    walker.sprite->play("jump");
    move_direction = walker.facing();
    // Up is negative, and existing vertical speed is kept: 130 taken from 0 gives -130, from a
    // fall of 20 gives -110.
    walker.velocity.y -= static_cast<float>(params.as_real());
}

BaseState* SnarvelWalkerJumperJumpState::physics_process(double delta) {
    SnarvelWalkerJumper& walker = owner();
    walker.move_forward(move_direction, delta);
    return walker.is_on_floor() ? walker.landed_state() : nullptr;
}

}  // namespace game
