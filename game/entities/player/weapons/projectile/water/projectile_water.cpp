/*
 * Flies a pooled droplet on its own velocity and ends the use with an animation. prepare_for_use
 * seeds velocity and age, _move advances both, and a contact or the age limit leads to
 * _play_death. The _dying flag set there stops motion and further contacts until the animation
 * ends.
 */
#include "game/entities/player/weapons/projectile/water/projectile_water.h"

#include <cmath>

#include "engine/render/animated_sprite_2d.h"
#include "game/global/douse_target.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

namespace {
// Below this the direction counts as straight up or down.
constexpr float VERTICAL_EPSILON = 0.001f;
}  // namespace

ProjectileWater::ProjectileWater() : Projectile("ProjectileWater") {
    set_scene_file_path(SCENE_PATH);
    build_parts("sprites/player/projectiles/water", {4, 4});
    knockback = 40.0;
}

void ProjectileWater::prepare_for_use() {
    Projectile::prepare_for_use();
    // Y grows downward, so launch_up is subtracted: direction (1, 0), speed 100 and launch_up 50
    // start at (100, -50).
    velocity = direction.normalized() * speed + engine::Vec2(0, -launch_up);
    age = 0.0;
    _dying = false;
}

void ProjectileWater::prepare_for_pool() {
    Projectile::prepare_for_pool();
    _dying = false;
    velocity = {};
    if (animator) animator->set_flip_h(false);
}

void ProjectileWater::_align_to_direction() {
    // A zero direction does not count as vertical: it gets rotation 0 and no flip.
    const bool vertical = std::abs(direction.x) < VERTICAL_EPSILON && direction != engine::Vec2();
    set_rotation(vertical ? direction.angle() : 0.0f);
    if (animator) animator->set_flip_h(!vertical && direction.x < 0);
}

void ProjectileWater::_move(double delta_sec) {
    if (is_destroyed || _dying) return;
    age += delta_sec;
    velocity.y += fall_gravity * static_cast<float>(delta_sec);
    translate(velocity * static_cast<float>(delta_sec));
    if (age >= max_lifetime) _play_death(water_death_animation);
}

void ProjectileWater::on_area_entered(engine::Area2D* area) { _on_hit(area); }

void ProjectileWater::_on_hit(engine::Node2D* target) {
    if (_dying) return;
    if (auto* fire = ObjectTag::get_as<DouseTarget>(target, GameNames::TAG_FIRE_ROOT)) {
        fire->douse();
    } else {
        // The target's own push, without damage or a hit report.
        hit_enemy(target, 0, true, false);
    }
    _play_death(splash_animation);
}

void ProjectileWater::_play_death(const std::string& animation) {
    // Set before the animation starts, so a second contact cannot splash or push again.
    _dying = true;
    if (!play_end_animation(animation)) destroy();
}

}  // namespace game
