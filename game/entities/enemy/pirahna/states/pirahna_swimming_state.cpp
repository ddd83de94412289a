/*
 * Moves first and decides afterwards, in a fixed order: a wall wins over a spontaneous turn, and
 * that over a charge.
 */
#include "game/entities/enemy/pirahna/states/pirahna_swimming_state.h"

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/pirahna/pirahna.h"
#include "game/entities/enemy/pirahna/states/pirahna_attack_state.h"
#include "game/entities/enemy/pirahna/states/pirahna_turn_state.h"

namespace game {

void PirahnaSwimmingState::enter(const engine::Variant&) {
    Pirahna& fish = owner();
    // Drops the remaining wait of the sight cache, so a charge does not hang on an old answer.
    fish.refresh_sight_soon();
    fish.sprite->play("swimming");
    turn_timer = fish.get_tree()->rng().randf_range(Pirahna::TURN_TIME_MIN_SEC, Pirahna::TURN_TIME_MAX_SEC);
}

BaseState* PirahnaSwimmingState::physics_process(double delta) {
    Pirahna& fish = owner();
    if (!fish.is_on_screen()) return nullptr;
    fish.swim(fish.speed_normal, delta);
    if (fish.wall_ahead()) return fish.turn_state;
    turn_timer -= delta;
    // Only enter resets the timer, so the flip repeats: half the turns come on the first due step,
    // three quarters by the second.
    if (turn_timer <= 0.0 && fish.get_tree()->rng().randi() % 2 == 0) return fish.turn_state;
    return fish.can_see_player() ? fish.attack_state : nullptr;
}

}  // namespace game
