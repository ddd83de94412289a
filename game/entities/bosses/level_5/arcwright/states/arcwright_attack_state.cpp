/*
 * Drives one attack through a coroutine that enter starts, while physics_process holds the body in
 * place beside it. After the wind-up the coroutine launches only if enter_id is still the one it
 * was started with.
 */
#include "game/entities/bosses/level_5/arcwright/states/arcwright_attack_state.h"

namespace game {

ArcwrightAttackState::ArcwrightAttackState(ArcwrightBoss::Attack kind)
    : ArcwrightState(kind == ArcwrightBoss::Attack::BIG_SPARK ? "AttackBigSpark" : "AttackThunderbolt"), kind_(kind) {}

void ArcwrightAttackState::enter(const engine::Variant&) {
    hold_still();
    play("attack");
    if (ArcwrightBoss* owner = boss()) owner->play_electrick_sound();
    // The id goes in by value, so the task can compare it with the current one after its wait.
    run_task(strike(enter_id));
}

BaseState* ArcwrightAttackState::physics_process(double) {
    hold_still();
    return nullptr;
}

engine::Task ArcwrightAttackState::strike(int64_t entry) {
    const bool spark = kind_ == ArcwrightBoss::Attack::BIG_SPARK;
    ArcwrightBoss* owner = boss();
    if (!owner) co_return;
    co_await ArcwrightBoss::pausable_wait(spark ? owner->big_spark_windup : owner->thunderbolt_windup);
    // The wind-up ends with the launch even when the stage changed meanwhile.
    owner = boss();
    // The boss was fetched again because he may have gone during the wait. A cancelled launch
    // still reports the state as done.
    if (!owner || owner->is_dead || enter_id != entry) {
        change_state_done.emit();
        co_return;
    }
    if (spark) {
        owner->spawn_big_spark();
    } else {
        owner->spawn_thunderbolt();
    }
    play("idle");
    co_await ArcwrightBoss::pausable_wait(spark ? ArcwrightBoss::BIG_SPARK_RECOVERY_SEC : ArcwrightBoss::THUNDERBOLT_RECOVERY_SEC);
    change_state_done.emit();
}

}  // namespace game
