/*
 * Moves the mouse first, then decides from the floor and the three rays whether it falls, turns,
 * hops or keeps running.
 */
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_run_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_jump_state.h"
#include "game/entities/state_machine/base_state_machine.h"

namespace game {

void MouseInBarrelRunState::enter(const engine::Variant&) {
    MouseInBarrel& mouse = owner();
    mouse.sprite->play("run");
    mouse.move_direction = mouse.facing();
}

BaseState* MouseInBarrelRunState::physics_process(double delta) {
    MouseInBarrel& mouse = owner();
    mouse.run_step(delta);
    if (!mouse.is_on_floor()) {
        // The parameter is 0.0 and not nil, since nil would make the jump state use
        // start_jump_force. The change is made here because a returned state carries no parameter;
        // nullptr then asks for no second change.
        state_machine->change_state(mouse.jump_state, engine::Variant(0.0));
        return nullptr;
    }
    if (!Enemy::ray_hits(mouse.wall_check_ray)) return nullptr;
    if (Enemy::ray_hits(mouse.wall_top_check_ray) || Enemy::ray_hits(mouse.roof_check_ray)) {
        mouse.turn_around();
        return nullptr;
    }
    state_machine->change_state(mouse.jump_state, engine::Variant(static_cast<double>(mouse.jump_force)));
    return nullptr;
}

}  // namespace game
