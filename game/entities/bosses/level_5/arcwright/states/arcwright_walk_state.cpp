/*
 * Steers the boss toward a target x with a limited change of speed per physics step. Arrival is
 * tested after the slide and emits change_state_done once per entry, since arrived_ then leads to
 * the standing branch.
 */
#include "game/entities/bosses/level_5/arcwright/states/arcwright_walk_state.h"

#include <cmath>

#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"

namespace game {

void ArcwrightWalkState::enter(const engine::Variant&) {
    arrived_ = false;
    play("walk");
}

BaseState* ArcwrightWalkState::physics_process(double delta) {
    ArcwrightBoss* owner = boss();
    if (!owner) return nullptr;
    if (arrived_) {
        owner->velocity = {};
        owner->move_and_slide();
        return nullptr;
    }
    const double to_target = owner->walk_target_x - owner->global_position().x;
    const int direction = to_target > 0 ? 1 : to_target < 0 ? -1 : 0;
    // Exactly on the target the direction is 0 and the old facing stays.
    if (direction != 0) owner->set_facing(direction);
    const double wanted = direction * owner->walk_speed;
    const double max_change = owner->walk_acceleration * delta;
    const double vx = owner->velocity.x;
    // With a wanted speed of 60 and a max_change of 10, a speed of 0 becomes 10, while 55 becomes
    // exactly 60 and does not overshoot.
    owner->velocity.x = static_cast<float>(std::abs(wanted - vx) <= max_change ? wanted : vx + std::copysign(max_change, wanted - vx));
    owner->velocity.y = 0;
    owner->move_and_slide();
    if (std::abs(owner->walk_target_x - owner->global_position().x) <= owner->walk_arrive_distance) {
        owner->set_global_position({static_cast<float>(owner->walk_target_x), owner->global_position().y});
        owner->velocity.x = 0;
        arrived_ = true;
        play("idle");
        change_state_done.emit();
    }
    return nullptr;
}

}  // namespace game
