/*
 * Clears the horizontal speed on entry and again in each physics step, which still slides with any
 * vertical speed.
 */
#include "game/entities/bosses/level_5/arcwright/states/arcwright_idle_state.h"

#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"

namespace game {

void ArcwrightIdleState::enter(const engine::Variant&) {
    if (ArcwrightBoss* owner = boss()) owner->velocity.x = 0;
    play("idle");
}

BaseState* ArcwrightIdleState::physics_process(double) {
    hold_still();
    return nullptr;
}

}  // namespace game
