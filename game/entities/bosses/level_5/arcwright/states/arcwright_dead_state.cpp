/*
 * Throws the boss against his facing, once on entry: with facing 1 the horizontal speed is
 * -death_throw.x.
 */
#include "game/entities/bosses/level_5/arcwright/states/arcwright_dead_state.h"

#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"

namespace game {

void ArcwrightDeadState::enter(const engine::Variant&) {
    play("jump");
    if (ArcwrightBoss* owner = boss()) {
        owner->velocity = {owner->death_throw.x * static_cast<float>(-owner->facing), owner->death_throw.y};
    }
}

}  // namespace game
