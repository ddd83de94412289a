/*
 * Shows the corpse pose and hands the entry params on unchanged to the enemy's own falling-corpse
 * routine.
 */
#include "game/entities/enemy/pirahna/states/pirahna_dead_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/pirahna/pirahna.h"

namespace game {

void PirahnaDeadState::enter(const engine::Variant& params) {
    Pirahna& fish = owner();
    fish.sprite->play("dead");
    fish.become_falling_corpse(params);
}

}  // namespace game
