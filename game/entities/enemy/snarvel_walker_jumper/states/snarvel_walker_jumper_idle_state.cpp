/*
 * Leaves idling only through `process`, when the hero is spotted. The physics step stands and
 * always returns null, so losing the floor does not by itself change the state.
 */
#include "game/entities/enemy/snarvel_walker_jumper/states/snarvel_walker_jumper_idle_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"

namespace game {

void SnarvelWalkerJumperIdleState::enter(const engine::Variant&) {
    SnarvelWalkerJumper& walker = owner();
    walker.is_agro = false;
    walker.sprite->play("idle");
}

BaseState* SnarvelWalkerJumperIdleState::process(double) {
    SnarvelWalkerJumper& walker = owner();
    return walker.spot_player() ? walker.run_state : nullptr;
}

BaseState* SnarvelWalkerJumperIdleState::physics_process(double delta) {
    owner().stand(delta);
    return nullptr;
}

}  // namespace game
