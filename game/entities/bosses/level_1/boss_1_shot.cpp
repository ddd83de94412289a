/*
 * Flies a pooled shot leftward at a steady speed, as either a small bullet or a flame ball that
 * also sinks. The constructor fixes the kind; after that both run through the same code.
 * prepare_for_use wakes the shot, _physics_process moves it, and _process returns it to the pool
 * once it is off screen. Touching the hero hurts him but does not end the flight.
 */
#include "game/entities/bosses/level_1/boss_1_shot.h"

#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/assets.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/bosses/level_1/boss_level_1.h"
#include "game/entities/player/player.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

Boss1Shot::Boss1Shot(bool flame_ball) : engine::CharacterBody2D(flame_ball ? "FlameBall" : "Bullet") {
    set_scene_file_path(flame_ball ? FLAME_BALL_SCENE : BULLET_SCENE);
    // Passed on with each hit, so the two kinds can be told apart by the damage target.
    source = flame_ball ? FLAME_BALL_SOURCE : BULLET_SOURCE;
    fall_speed = flame_ball ? FLAME_BALL_FALL_SPEED : 0.0;
    const float radius = flame_ball ? 5.0f : 2.0f;
    // Seen by nothing; the bullet flies through everything, the flame ball lands on the floor.
    set_collision_layer(0);
    set_collision_mask(flame_ball ? BossLevel1::SOLID_LAYER : 0);
    create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(radius));
    animator = create_child<engine::AnimatedSprite2D>("Animator");
    animator->set_sprite_frames(
        engine::Assets::sprite_frames(flame_ball ? "sprites/bosses/boss_1_flame_ball" : "sprites/bosses/boss_1_bullet"));
    animator->set_autoplay(flame_ball ? "default" : "small");
    detect_area = create_child<engine::Area2D>("DetectArea");
    detect_area->set_collision_layer(0);
    detect_area->set_collision_mask(BossLevel1::HERO_LAYER);
    detect_area->create_child<engine::CollisionShape2D>("CollisionShape2D", engine::Shape2D::circle(radius));
    visible_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
    // The square encloses the whole circle, 4 px wide for a bullet and 10 px for a flame ball, so
    // a shot is not taken away while part of that circle is still in view.
    visible_notifier->set_rect({-radius, -radius, 2 * radius, 2 * radius});
}

void Boss1Shot::_ready() {
    Player::apply_projectile_z_index(this);
    detect_area->area_entered.connect(this, &Boss1Shot::on_area_entered);
}

// Puts the new shot to sleep until prepare_for_use, so it neither moves nor tests the screen while
// it waits in the pool.
void Boss1Shot::pool_bind(ObjectPool* pool) {
    Poolable::pool_bind(pool);
    prepare_for_pool();
}

void Boss1Shot::prepare_for_use() {
    Player::apply_projectile_z_index(this);
    in_use_ = true;
    set_process(true);
    set_physics_process(true);
    // Drops the answer left from the previous flight, which ended off screen; otherwise the first
    // _process could send the shot straight back.
    visible_notifier->forget_on_screen();
    visible_notifier->update_on_screen();
}

void Boss1Shot::prepare_for_pool() {
    in_use_ = false;
    set_process(false);
    set_physics_process(false);
    velocity = {};
}

void Boss1Shot::destroy() {
    if (!in_use_) return;
    // Cleared before the release, so a repeated call cannot return the same shot twice.
    in_use_ = false;
    release_to_pool(this);
}

void Boss1Shot::_process(double) {
    if (!visible_notifier->is_on_screen()) destroy();
}

void Boss1Shot::_physics_process(double) {
    // Written anew each step, so speeds do not build up and a flame ball stopped by the floor
    // keeps sliding left along it. A positive speed means left.
    velocity = {static_cast<float>(-speed), static_cast<float>(fall_speed)};
    move_and_slide();
}

void Boss1Shot::on_area_entered(engine::Area2D* area) {
    if (!area || !area->is_in_group(GameNames::GROUP_PLAYER)) return;
    if (auto* hero = ObjectTag::get_as<PlayerDamageTarget>(area, GameNames::TAG_PLAYER_ROOT)) {
        // The push points from the shot to the hero's area. The shot flies on, so leaving and
        // entering it again hurts again.
        hero->take_damage(damage, global_position().direction_to(area->global_position()), knockback, source);
    }
}

}  // namespace game
