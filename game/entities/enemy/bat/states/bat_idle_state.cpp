/*
 * Fills the countdown on entry and runs it down frame by frame until the dive.
 */
#include "game/entities/enemy/bat/states/bat_idle_state.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/bat/states/bat_attack_state.h"

namespace game {

void BatIdleState::enter(const engine::Variant&) {
    Bat& bat = owner();
    bat.timer_to_attack = bat.time_to_attack;
    bat.sprite->play("idle");
}

BaseState* BatIdleState::process(double delta) {
    Bat& bat = owner();
    // The count pauses here without refilling: after 1.5 of 2.0 s, a bat that leaves the screen
    // and returns has 0.5 s left.
    if (!bat.hero_on_land() || !bat.is_on_screen()) return nullptr;
    // Clamping at 0 is what lets the exact comparison below succeed.
    bat.timer_to_attack = std::max(bat.timer_to_attack - delta, 0.0);
    return bat.timer_to_attack == 0.0 ? bat.attack_state : nullptr;
}

}  // namespace game
