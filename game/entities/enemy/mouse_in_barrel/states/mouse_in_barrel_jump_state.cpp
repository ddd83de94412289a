/*
 * Starts a hop with an upward push, then repeats the mouse's running step until it stands on the
 * floor.
 */
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_jump_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_run_state.h"

namespace game {

void MouseInBarrelJumpState::enter(const engine::Variant& params) {
    MouseInBarrel& mouse = owner();
    mouse.sprite->play("jump");
    mouse.move_direction = mouse.facing();
    // Up is negative y and the push adds to the present velocity: 30 turns 0 into -30, while a
    // parameter of 0.0 leaves a fall as it is.
    mouse.velocity.y -= params.is_nil() ? mouse.start_jump_force : static_cast<float>(params.as_real());
}

BaseState* MouseInBarrelJumpState::physics_process(double delta) {
    MouseInBarrel& mouse = owner();
    mouse.run_step(delta);
    return mouse.is_on_floor() ? mouse.run_state : nullptr;
}

}  // namespace game
