/*
 * Takes the walker off the charge, then leaves the throw and the rest to the shared corpse code.
 */
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_dead_state.h"

#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"

namespace game {

void SnarvelWalkerJumperDeadState::enter(const engine::Variant& params) {
    SnarvelWalkerJumper& walker = owner();
    walker.is_agro = false;
    walker.enter_corpse("dead", params);
}

}  // namespace game
