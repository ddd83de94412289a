/*
 * Turns the dead gunner into a corpse: the detection area and the body leave all collision layers
 * and masks, and the entry parameter then goes on to become_corpse().
 */
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_dead_state.h"

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"

namespace game {

void SnarvelGunnerDeadState::enter(const engine::Variant& params) {
    SnarvelGunner& gunner = owner();
    gunner.sprite->play("idle");
    if (gunner.detection_area) {
        gunner.detection_area->set_collision_mask(0);
        gunner.detection_area->set_collision_layer(0);
    }
    gunner.set_collision_mask(0);
    gunner.set_collision_layer(0);
    gunner.become_corpse(params);
}

}  // namespace game
