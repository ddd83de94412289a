/*
 * Carries the hammer forward and down until it touches the floor, then hands over to landing. The
 * direction is taken from its facing on entry.
 */
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_fall_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_landing_state.h"

namespace game {

void SnarvelJackHammerFallState::enter(const engine::Variant&) {
    SnarvelJackHammer& hammer = owner();
    hammer.sprite->play("jump");
    move_direction = hammer.facing();
}

BaseState* SnarvelJackHammerFallState::physics_process(double delta) {
    SnarvelJackHammer& hammer = owner();
    hammer.move_forward(move_direction, delta);
    // Checked after the move, so a new direction first counts in the next step.
    if (hammer.wall_ahead()) move_direction = hammer.turn_around();
    return hammer.is_on_floor() ? hammer.landing_state : nullptr;
}

}  // namespace game
