/*
 * Deals the damage of a touch first and then detonates, whatever was touched. Marking the
 * projectile as spent makes later contacts and a second detonation do nothing.
 */
#include "game/entities/player/weapons/projectile/explosive_projectile.h"

#include "game/global/enemy_damage_target.h"

namespace game {

void ExplosiveProjectile::on_body_entered(engine::Node2D* body) {
    if (!hit_destructible(body)) hit_enemy(body, damage, false, true);
    detonate_on_target();
}

void ExplosiveProjectile::on_area_entered(engine::Area2D* area) {
    if (!hit_destructible(area)) {
        // A hurt box that takes hits itself gets them without a hit report.
        if (auto* hurt_box = dynamic_cast<EnemyDamageTarget*>(area)) {
            hurt_box->take_damage(damage, hit_direction(area), knockback);
        } else {
            hit_enemy(area, damage, false, true);
        }
    }
    detonate_on_target();
}

void ExplosiveProjectile::detonate_on_target() {
    if (is_destroyed) return;
    is_destroyed = true;
    play_hero_sound(Sound::MEKK_BOMB_BLOW);
    // Without a death animation no finish signal would come, so it is destroyed here. Physics
    // steps go on during the blast, so the lifetime can still end it.
    if (!play_end_animation(DEATH_ANIMATION)) destroy();
}

}  // namespace game
