#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_area.h"

#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_guard.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

SnarvelHelmetArea::SnarvelHelmetArea(SnarvelHelmetGuard& guard, Enemy& wearer)
    : engine::Area2D("HelmetArea"), _guard(guard), _wearer(wearer) {
    // On the enemies' layer, where the hero's shots look for targets; it notices the hero's body
    // and hurt box.
    set_collision_layer(Enemy::ENEMY_LAYER);
    set_collision_mask(Enemy::HERO_LAYER);
}

void SnarvelHelmetArea::_ready() {
    ObjectTag::set(this, GameNames::TAG_ENEMY_ROOT, this);
    area_entered.connect(this, [this](engine::Area2D*) { _guard.is_hit_helmet = true; });
    body_entered.connect(this, [this](engine::Node2D*) { _guard.is_hit_helmet = true; });
}

void SnarvelHelmetArea::take_damage(int damage, engine::Vec2 damage_direction, double knockback_force) {
    _guard.is_hit_helmet = true;
    _wearer.take_damage(damage, damage_direction, knockback_force);
}

}  // namespace game
