/*
 * Plays the death animation, then hands the state's parameter unchanged to become_falling_corpse,
 * which does the rest.
 */
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_dead_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"

namespace game {

void MouseInBarrelDeadState::enter(const engine::Variant& params) {
    MouseInBarrel& mouse = owner();
    mouse.sprite->play("dead");
    mouse.become_falling_corpse(params);
}

}  // namespace game
