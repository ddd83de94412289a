/*
 * Moves and spins a sprite every frame at speeds given per second, while a task started in _ready
 * waits out the lifetime, fades the sprite to nothing and frees it. The movement goes on during
 * the fade.
 */
#include "game/entities/bosses/level_4/boss_level_4_shard.h"

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"

namespace game {

BossLevel4Shard::BossLevel4Shard() : engine::Sprite2D("BossLevel4Shard") { set_scene_file_path(SCENE_PATH); }

void BossLevel4Shard::_ready() {
    set_z_index(Z_INDEX);
    run_task(live());
}

void BossLevel4Shard::_process(double delta_sec) {
    const auto dt = static_cast<float>(delta_sec);
    translate(engine::Vec2{static_cast<float>(drift_speed), static_cast<float>(fall_speed)} * dt);
    set_rotation(rotation() + static_cast<float>(rotation_speed) * dt);
}

engine::Task BossLevel4Shard::live() {
    co_await engine::wait_seconds(lifetime, false);
    auto tween = create_tween();
    tween->tween_method<float>(
        [this](const float& alpha) {
            // The tint is read afresh at each step, so only its alpha is overwritten.
            engine::Color tint = modulate();
            tint.a = alpha;
            set_modulate(tint);
        },
        modulate().a, 0.0f, FADE_SEC, this);
    co_await engine::wait(tween->finished);
    queue_free();
}

}  // namespace game
