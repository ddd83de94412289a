#include "game/entities/enemy/pirahna/states/pirahna_dead_state.h"

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/pirahna/pirahna.h"

namespace game {

void PirahnaDeadState::enter(const engine::Variant& params) {
    Pirahna& fish = owner();
    fish.sprite->play("dead");
    fish.set_dead(true);
    if (fish.detection_area) fish.detection_area->set_collision_mask(0);
    fish.set_collision_mask(0);
    fish.become_corpse(params);
}

}  // namespace game
