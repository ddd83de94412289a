/*
 * Passes the entry parameter to the owner's enter_corpse(), with "jump" as the animation.
 */
#include "game/entities/enemy/snarvel_jackhammer/states/snarvel_jack_hammer_dead_state.h"

#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"

namespace game {

void SnarvelJackHammerDeadState::enter(const engine::Variant& params) { owner().enter_corpse("jump", params); }

}  // namespace game
