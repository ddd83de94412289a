/*
 * Fires a burst of pooled bullets from a coroutine that also steps the gun sprite by hand. The
 * sprite's finished signal paces the ready and return animations, while a pausable wait paces the
 * shots. Since other states use the same sprite, the entry id is compared after each of those
 * signals, and before each shot together with the gun's active flag.
 */
#include "game/entities/bosses/level_1/states/boss_1_machinegun_state.h"

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_1/boss_1_shot.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/global/spawn_helper.h"

namespace game {

Boss1MachinegunState::Boss1MachinegunState() : Boss1State("MachinegunShooting", "Machinegun Strike") {}

void Boss1MachinegunState::on_enter(const engine::Variant&) {
    show_wheel(false);
    play(body(), "dialogue");
    stop(flametower());
    run_task(burst(enter_id));
}

// Tested before each bullet; the null check comes first, so the loop may use the boss without
// checking it again.
bool Boss1MachinegunState::still_firing(int64_t entry) const {
    const BossLevel1* owner = boss();
    return owner && is_enter_actual(entry) && owner->is_machinegun_active;
}

engine::Task Boss1MachinegunState::burst(int64_t entry) {
    engine::AnimatedSprite2D* gun = machinegun();
    if (!gun) co_return;
    gun->play("shooting_ready");
    co_await engine::wait(gun->animation_finished);
    // The signal belongs to a shared sprite and may come from an animation that a later state
    // started; the id tells the two apart.
    if (!is_enter_actual(entry)) co_return;
    gun->play("shooting");
    // Paused so that the sprite does not advance by itself: the loop picks the frame for each
    // shot.
    gun->pause();
    // The count is fixed for the burst, whereas damage, speed and delay are read afresh for each
    // bullet.
    const int count = boss()->stage_1_bullet_count;
    for (int i = 0; i < count; ++i) {
        if (!still_firing(entry)) co_return;
        BossLevel1* owner = boss();
        engine::Vec2 at = bullet_spawn_point ? bullet_spawn_point->global_position() : owner->global_position();
        at.y += static_cast<float>(get_tree()->rng().randf_range(-MUZZLE_SPREAD_PX, MUZZLE_SPREAD_PX));
        const int damage = owner->stage_1_bullet_damage;
        const double speed = owner->stage_1_bullet_speed;
        // Bullet look and gun frame follow the same parity: shot 0 is small on frame 0, shot 1 big
        // on frame 1, shot 2 small again.
        const char* look = i % 2 == 0 ? "small" : "big";
        SpawnHelper::spawn_pooled_configured(Boss1Shot::BULLET_SCENE, at, [damage, speed, look](engine::Node2D* node) {
            if (auto* shot = dynamic_cast<Boss1Shot*>(node)) {
                shot->damage = damage;
                shot->speed = speed;
                if (shot->animator) shot->animator->play(look);
            }
        });
        gun->set_frame(i % 2);
        BossLevel1::play_sound(owner->bullet_spawn_sound);
        co_await BossLevel1::pausable_wait(owner->stage_1_bullet_shoot_delay);
    }
    if (!is_enter_actual(entry)) co_return;
    gun->play("return_idle");
    co_await engine::wait(gun->animation_finished);
    if (!is_enter_actual(entry)) co_return;
    change_state_done.emit();
}

}  // namespace game
