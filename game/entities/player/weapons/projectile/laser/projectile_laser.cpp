/*
 * Sorts whatever the bolt meets, in a fixed order: breakable, enemy, then solid. The first two
 * destroy the bolt at once; the last leaves it to its end animation.
 */
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"

#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

ProjectileLaser::ProjectileLaser() : Projectile("ProjectileLaser") {
    set_scene_file_path(SCENE_PATH);
    build_parts("sprites/player/projectiles/laser", {8, 3});
    knockback = 20.0;
    shoot_sound = Sound::MEKK_LASER;
    dead_sound = Sound::MEKK_LASER_DEAD;
}

void ProjectileLaser::on_area_entered(engine::Area2D* area) { _handle_hit(area); }

void ProjectileLaser::_handle_hit(engine::Node2D* target) {
    const engine::Variant* defence_tag = target->find_meta(GameNames::TAG_DEFENCE_BLOCK);
    // A missing tag and a tag set to false both count as no defence block. A real one skips the
    // breakable damage and, unless an enemy owns it, ends in the fizzle.
    const bool defence_block = defence_tag && defence_tag->as_bool();
    if (!defence_block && hit_destructible(target)) {
        destroy();
        return;
    }
    if (hit_enemy(target, damage, true, true)) {
        destroy();
        return;
    }
    // The impact: spent at once, gone when its animation ends.
    dissolve_on_solid();
}

}  // namespace game
