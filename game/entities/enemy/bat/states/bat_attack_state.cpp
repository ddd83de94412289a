/*
 * Homes in on the hero by taking a fresh direction from both positions at each physics step, and
 * picks the next state only after that step's move.
 */
#include "game/entities/enemy/bat/states/bat_attack_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/bat/states/bat_fly_away_state.h"
#include "game/entities/enemy/bat/states/bat_retreat_state.h"
#include "game/entities/player/player.h"

namespace game {

void BatAttackState::enter(const engine::Variant&) { owner().sprite->play("attack"); }

BaseState* BatAttackState::physics_process(double delta) {
    Bat& bat = owner();
    const Player* hero = bat.player.get();
    // A hero who is gone counts as a dead one.
    if (!hero) return bat.fly_away_state;
    bat.face_player();
    bat.move_per_step(bat.speed_attack, bat.global_position().direction_to(hero->global_position()), delta);
    // Water is tested before death, so a hero who is dead in the water sends the bat back up
    // instead of away.
    if (hero->is_in_water) return bat.retreat_state;
    if (hero->is_dead) return bat.fly_away_state;
    return nullptr;
}

}  // namespace game
