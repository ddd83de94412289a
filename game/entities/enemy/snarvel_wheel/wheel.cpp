/*
 * Bounces about as a physics body until something ends it. Touching the hero or losing its last
 * health leads to `dead()`, which only throws the wheel off; removal comes from
 * `_physics_process`, once it is out of view, or from the life timer. `is_dead` is shared by the
 * bounce, touch and damage handlers, so a wheel on its way out makes no bounce sound, hurts nobody
 * and cannot be destroyed twice.
 */
#include "game/entities/enemy/snarvel_wheel/wheel.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/platform/os/os.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/enemy/enemy.h"
#include "game/global/achievement_manager.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
constexpr float RADIUS = 6.0f;
}  // namespace

Wheel::Wheel(std::string name) : Destructible(std::move(name)) {
    set_scene_file_path(SCENE_PATH);
    set_collision_layer(LAYER);
    set_collision_mask(Enemy::SOLID_LAYER);
    set_freeze(false);
    bounce = 0.55f;
    friction = 0.1f;
    collider = create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(RADIUS));
    sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
    sprite->set_sprite_frames(engine::Assets::sprite_frames(SPRITE_SHEET));
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(LAYER | BLAST_LAYER);
    detect_area->set_collision_mask(Enemy::HERO_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::circle(RADIUS));
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    visible_notifier->set_rect({-RADIUS, -RADIUS, 2 * RADIUS, 2 * RADIUS});
    visible_on_screen = visible_notifier;
    hit_sound = engine::AudioLibrary::get().load("audio/sfx/wheel_bounce");
    take_damage_sound = Enemy::HIT_SOUND;
}

void Wheel::_ready() {
    Destructible::_ready();
    // Lets whoever meets the detect area find this wheel through the tag.
    if (detect_area) ObjectTag::set(detect_area, GameNames::TAG_DESTRUCTIBLE_ROOT, this);
    // Runs whether or not the wheel is in view, so one that comes to rest on screen is removed as
    // well.
    get_tree()->create_timer(LIFE_SEC, false)->timeout.connect(this, [this] { queue_free(); });
    if (detect_area) detect_area->area_entered.connect(this, &Wheel::on_area_entered);
    contact_monitor = true;
    max_contacts_reported = 4;
    body_entered.connect(this, [this](engine::Node2D*) { on_bounce(); });
    if (visible_notifier) visible_notifier->update_on_screen();
    // A negative spin plays the animation backwards from its end, so the spin must be set before
    // the wheel enters the tree.
    if (sprite) sprite->play("spin", angular_velocity < 0 ? -1.0 : 1.0, angular_velocity < 0);
}

void Wheel::_physics_process(double delta_sec) {
    life_time_ += delta_sec;
    // The first SHOW_SEC are exempt, so a wheel is not removed before it has had time to come into
    // view.
    if (life_time_ > SHOW_SEC && visible_notifier && !visible_notifier->is_on_screen()) queue_free();
}

void Wheel::on_bounce() {
    if (is_dead || !hit_sound) return;
    // A maximum of 0 or less means no limit.
    if (hit_sound_max_count > 0 && sounds_played_ >= hit_sound_max_count) return;
    if (!is_on_screen() || linear_velocity().length() < hit_sound_min_speed) return;
    const auto now = static_cast<int64_t>(engine::OS::ticks_msec());
    // The cool-down is in seconds and the clock in milliseconds, so 0.2 becomes 200. A negative
    // last time skips this test.
    if (last_sound_msec_ >= 0 && now - last_sound_msec_ < static_cast<int64_t>(hit_sound_cooldown * 1000.0)) return;
    // Updated only once every test has passed, so silent bounces neither use up the count nor
    // restart the cool-down.
    last_sound_msec_ = now;
    ++sounds_played_;
    Enemy::play_clip(hit_sound);
}

void Wheel::on_area_entered(engine::Area2D* area) {
    if (is_dead) return;
    auto* target = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT);
    if (!target) return;
    const engine::Vec2 direction = global_position().direction_to(area->global_position());
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) hero->take_damage(damage, direction, knockback);
    // One touch finishes the wheel whatever its health, and by this path it is not reported as
    // destroyed.
    dead({HERO_BOUNCE_SPEED_X * direction.x, FLY_OFF_SPEED_Y});
}

void Wheel::take_damage(int amount, bool /*can_break_defence_block*/, engine::Vec2 damage_direction) {
    // Hits off screen are ignored, so the wheel cannot be shot down before it is seen.
    if (is_dead || !is_on_screen()) return;
    current_health -= amount;
    play_sound(take_damage_sound);
    // A hit of 0 is heard but does not blink.
    if (amount > 0) blink();
    // Health of 3 hit for 2 leaves 1 and the wheel rolls on; a second such hit gives -1 and
    // destroys it.
    if (current_health > 0) return;
    // Only a wheel shot down counts; one that hits the hero does not.
    if (auto* achievements = AchievementManager::instance()) achievements->notify_wheel_destroyed();
    dead({damage_direction.x * SHOT_OFF_SPEED_X, FLY_OFF_SPEED_Y});
}

void Wheel::dead(engine::Vec2 knockback_direction) {
    is_dead = true;
    set_linear_velocity(knockback_direction);
    // With an empty mask it no longer collides with the ground, so it can drop out of view and be
    // removed.
    set_collision_mask(0);
    set_z_index(Z_INDEX_DEAD);
}

}  // namespace game
