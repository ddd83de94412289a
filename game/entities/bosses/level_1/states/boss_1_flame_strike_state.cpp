/*
 * Winds up the flame tower, then fires one pooled flame ball and a group of falling rockets in a
 * single step. Entry starts the coroutine with the current entry id, which it compares after the
 * wind-up to drop out if the state has moved on. Completion follows whether or not anything was
 * fired.
 */
#include "game/entities/bosses/level_1/states/boss_1_flame_strike_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_1_shot.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/global/spawn_helper.h"

namespace game {

Boss1FlameStrikeState::Boss1FlameStrikeState() : Boss1State("FlameShooting", "Flame Strike") {}

void Boss1FlameStrikeState::on_enter(const engine::Variant&) {
    show_wheel(false);
    play(body(), "dialogue");
    stop(machinegun());
    play(flametower(), "ready_flame");
    if (BossLevel1* owner = boss()) BossLevel1::play_sound(owner->flame_ready_sound);
    run_task(strike(enter_id));
}

engine::Task Boss1FlameStrikeState::strike(int64_t entry) {
    BossLevel1* owner = boss();
    if (!owner) co_return;
    co_await BossLevel1::pausable_wait(owner->stage_1_flame_delay);
    // The boss is looked up again because the wait may have outlasted the pointer taken before it.
    if (!is_enter_actual(entry) || !(owner = boss())) co_return;
    // A tower lost during the wind-up cancels the shots only; the state still stops the sprite and
    // completes, so the fight goes on.
    if (owner->is_flametower_active) {
        const engine::Vec2 at = flame_ball_spawn_point ? flame_ball_spawn_point->global_position() : owner->global_position();
        // Copied out so that the callback captures plain values and does not depend on the boss.
        const int damage = owner->stage_1_flame_damage;
        const double speed = owner->stage_1_flame_speed;
        SpawnHelper::spawn_pooled_configured(Boss1Shot::FLAME_BALL_SCENE, at, [damage, speed](engine::Node2D* node) {
            if (auto* shot = dynamic_cast<Boss1Shot*>(node)) {
                shot->damage = damage;
                shot->speed = speed;
            }
        });
        BossLevel1::play_sound(owner->flame_sound);
        // All the rockets are requested at once; the last argument, 0, 1 and 2, is what staggers
        // their drops.
        for (int i = 0; i < FALLING_ROCKETS; ++i) {
            owner->spawn_rocket(owner->level_point(BossLevel1::ROCKET_DROP_POINT),
                                {owner->stage_1_rocket_fall_start_speed, owner->stage_1_rocket_fall_acceleration,
                                 owner->stage_1_rocket_fall_max_speed, owner->stage_1_rocket_damage},
                                Boss1Rocket::Direction::DOWN, double(i));
        }
    }
    stop(flametower());
    change_state_done.emit();
}

}  // namespace game
