#include "game/entities/enemy/enemy.h"

#include <algorithm>

#include "engine/physics/area_2d.h"
#include "engine/platform/os/os.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/global/audio_manager.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
void play_sound(const std::shared_ptr<const engine::AudioStream>& clip) {
    if (!clip) return;
    AudioManager::get().play_audio(clip);
}
}  // namespace

Enemy::Enemy(std::string name) : engine::CharacterBody2D(std::move(name)) {}

Enemy::~Enemy() = default;

void Enemy::_ready() {
    current_health = health;
    if (detection_area) ObjectTag::set(detection_area, GameNames::TAG_ENEMY_ROOT, this);
}

bool Enemy::is_on_screen() const { return !screen_notifier || screen_notifier->is_on_screen(); }

void Enemy::take_damage(int damage, engine::Vec2 damage_direction, double knockback_force) {
    if (is_dead || !is_on_screen()) return;
    _was_damaged = true;
    _last_damage_msec = engine::OS::ticks_msec();
    play_sound(hurt_sound);
    // A negative amount is no hit, never a heal.
    damage = std::max(damage, 0);
    if (damage == 0) return;
    current_health = std::max(current_health - damage, 0);
    if (sprite) run_task(_flash_hit());
    if (current_health == 0) {
        dead({damage_direction.x * static_cast<float>(knockback_force), DEAD_JUMP_VELOCITY});
    }
}

engine::Task Enemy::_flash_hit() {
    sprite->set_flash(1.0f);
    co_await engine::wait_seconds(HIT_FLASH_SEC, false);
    sprite->set_flash(0.0f);
}

void Enemy::dead(engine::Vec2 knockback_direction) {
    if (is_dead) return;
    is_dead = true;
    if (detection_area) {
        detection_area->queue_free();
        detection_area = nullptr;
    }
    if (counts_as_player_kill) {
        EventBus::get().on_enemy_killed.emit(telemetry_name());
    }
    if (sprite && sprite->sprite_frames() && sprite->sprite_frames()->has_animation("dead")) sprite->play("dead");
    play_sound(dead_sound);
    set_collision_mask(0);
    _drop_item();
    velocity = knockback_direction;
    set_z_index(Z_INDEX_DEAD);
    run_task(_free_after_death());
}

engine::Task Enemy::_free_after_death() {
    co_await engine::wait_seconds(DEAD_FREE_DELAY_SEC, false);
    queue_free();
}

bool Enemy::was_recently_damaged_by_player() const {
    if (!_was_damaged) return false;
    return engine::OS::ticks_msec() - _last_damage_msec <= static_cast<uint64_t>(PLAYER_DAMAGE_CREDIT_WINDOW_MS);
}

std::string Enemy::telemetry_name() const {
    if (scene_file_path().empty()) return name();
    return std::string(engine::SceneRegistry::base_name(scene_file_path()));
}

}  // namespace game
