/*
 * Runs a loop of three animations in which the name of the current animation serves as the state.
 * _enemy_process counts idle_timer_ down during "idle" and starts "throw"; the frame signal
 * releases the knife and opens the duck to damage; the end signal leads to "cover" and from there
 * back to "idle". vulnerable_ and the tag on detection_area change together, through
 * set_vulnerable alone.
 */
#include "game/entities/enemy/knife_duck/knife_duck.h"

#include "engine/audio/audio_library.h"
#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/pool_manager.h"

namespace game {

KnifeDuck::KnifeDuck() : Enemy("KnifeDuck") {
    build_parts({12, 14}, {12, 14}, SPRITE_SHEET, "audio/sfx/duck_dead");
    // The body is the crate's and the duck's together; the sheet's frames stand 1 px higher.
    sprite->set_position({0, -1});
    knife_point = create_child<engine::Node2D>("KnifePoint");
    knife_point->set_position({6, -3});
    throw_sound = engine::AudioLibrary::get().load("audio/sfx/knife_throw");
}

void KnifeDuck::_enemy_ready() {
    idle_timer_ = idle_time;
    // Called even though vulnerable_ is already false, because it also takes the tag off the
    // detection area.
    set_vulnerable(false);
    if (!sprite) return;
    sprite->frame_changed.connect(this, [this] { on_frame_changed(); });
    sprite->animation_finished.connect(this, [this] { on_animation_finished(); });
    sprite->play("idle");
}

void KnifeDuck::_enemy_process(double delta_sec) {
    if (is_dead || !sprite || sprite->animation() != "idle" || !is_on_screen()) return;
    const Player* hero = player.get();
    if (!hero || hero->is_dead) return;
    // Updated only during "idle", so a throw keeps the side the hero was on when it began.
    throw_dir_ = side_of_hero();
    // The scale mirrors the children too: at -1 the knife point moves from 6 px right of the node
    // to 6 px left.
    set_scale({throw_dir_, scale().y});
    idle_timer_ -= delta_sec;
    if (idle_timer_ <= 0.0) sprite->play("throw");
}

void KnifeDuck::on_frame_changed() {
    if (is_dead || !is_on_screen()) return;
    // The signal comes for the other animations as well, hence the name test beside the frame
    // test.
    if (sprite->animation() != "throw" || sprite->frame() != knife_spawn_frame) return;
    set_vulnerable(true);
    throw_knife();
}

void KnifeDuck::on_animation_finished() {
    if (is_dead) return;
    if (sprite->animation() == "throw") {
        set_vulnerable(false);
        sprite->play("cover");
    } else if (sprite->animation() == "cover") {
        // Restarted here, after the cover, so two throws lie at least idle_time plus the length of
        // both other animations apart.
        idle_timer_ = idle_time;
        sprite->play("idle");
    }
}

void KnifeDuck::throw_knife() {
    play_clip(throw_sound);
    auto* pools = PoolManager::instance();
    if (!pools) return;
    const engine::Vec2 at = knife_point ? knife_point->global_position() : global_position();
    // The speed is set after the spawn and only on an EnemyBullet; when the cast gives null,
    // nothing more is done.
    if (auto* knife = dynamic_cast<EnemyBullet*>(
            pools->spawn_enemy_bullet(knife_scene, at, {throw_dir_, 0}, nullptr, telemetry_name()))) {
        knife->speed = knife_speed;
    }
}

void KnifeDuck::set_vulnerable(bool vulnerable) {
    vulnerable_ = vulnerable;
    if (!detection_area) return;
    if (vulnerable) {
        ObjectTag::set(detection_area, GameNames::TAG_ENEMY_ROOT, this);
    } else {
        detection_area->remove_meta(GameNames::TAG_ENEMY_ROOT);
    }
}

void KnifeDuck::take_damage(int amount, engine::Vec2 damage_direction, double knockback_force) {
    if (is_dead || !vulnerable_ || !is_on_screen()) return;
    Enemy::take_damage(amount, damage_direction, knockback_force);
}

void KnifeDuck::dead(engine::Vec2 knockback_direction) {
    // Closes the window before the base handles the death, since the killing hit lands while the
    // tag is still set.
    set_vulnerable(false);
    Enemy::dead(knockback_direction);
}

}  // namespace game
