#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_dead_state.h"

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"

namespace game {

void MouseInBarrelDeadState::enter(const engine::Variant& params) {
    MouseInBarrel& mouse = owner();
    mouse.sprite->play("dead");
    mouse.set_dead(true);
    if (mouse.detection_area) mouse.detection_area->set_collision_mask(0);
    mouse.set_collision_mask(0);
    mouse.become_corpse(params);
}

}  // namespace game
