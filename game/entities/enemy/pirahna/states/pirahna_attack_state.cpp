/*
 * Turns the cached sight and the wall ray into one choice per physics step: wait, go back to
 * swimming, turn, or slide on at charge speed.
 */
#include "game/entities/enemy/pirahna/states/pirahna_attack_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/pirahna/pirahna.h"
#include "game/entities/enemy/pirahna/states/pirahna_swimming_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_turn_state.h"

namespace game {

void PirahnaAttackState::enter(const engine::Variant&) { owner().sprite->play("attack"); }

BaseState* PirahnaAttackState::physics_process(double delta) {
    Pirahna& fish = owner();
    if (!fish.is_on_screen()) return nullptr;
    if (!fish.is_player_in_area || !fish.can_see_player()) return fish.swimming_state;
    // Tested before the slide, so a step that finds a wall does not move.
    if (fish.wall_ahead()) return fish.turn_state;
    fish.swim(fish.speed_agro, delta);
    return nullptr;
}

}  // namespace game
