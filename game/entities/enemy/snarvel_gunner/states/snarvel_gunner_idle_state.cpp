/*
 * Counts the gunner's two waits down side by side and asks for the attack state once both are at
 * zero. Without a hero or off screen nothing runs, so the waits pause instead of restarting.
 */
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_idle_state.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_attack_state.h"
#include "game/entities/player/player.h"

namespace game {

void SnarvelGunnerIdleState::enter(const engine::Variant&) {
    SnarvelGunner& gunner = owner();
    // The first wait is spawn_wait alone; every later one is shoot_time.
    if (gunner.spawn_wait <= 0.0) gunner.shot_timer = gunner.shoot_time;
    gunner.sprite->play("idle");
}

BaseState* SnarvelGunnerIdleState::process(double delta) {
    SnarvelGunner& gunner = owner();
    const Player* hero = gunner.player.get();
    if (!hero || !gunner.is_on_screen()) return nullptr;
    // Clamping ends the count at exactly 0.0, which the equality test below relies on: 0.25 left
    // minus a step of 0.4 gives 0.0, not -0.15.
    if (gunner.spawn_wait > 0.0) gunner.spawn_wait = std::max(gunner.spawn_wait - delta, 0.0);
    gunner.shot_timer = std::max(gunner.shot_timer - delta, 0.0);
    // A dead hero only stops the turning; the timers still run.
    if (!hero->is_dead) gunner.turn_toward_hero();
    return gunner.shot_timer == 0.0 && gunner.spawn_wait == 0.0 ? gunner.attack_state : nullptr;
}

}  // namespace game
