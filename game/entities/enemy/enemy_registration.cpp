#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/game_classes.h"

namespace game {

void register_enemy_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<Enemy, engine::CharacterBody2D>("Enemy")
        .property("health", &Enemy::health)
        .property("damage", &Enemy::damage)
        .property("knockback", &Enemy::knockback)
        .property("offscreen_deactivate_delay", &Enemy::offscreen_deactivate_delay)
        .property("item_spawn_on_destruction", &Enemy::item_spawn_on_destruction)
        .property("counts_as_player_kill", &Enemy::counts_as_player_kill);

    db.register_class<EnemyBullet, engine::Area2D>("EnemyBullet")
        .property("direction", &EnemyBullet::direction)
        .property("speed", &EnemyBullet::speed)
        .property("source_name", &EnemyBullet::source_name)
        .property("damage", &EnemyBullet::damage)
        .property("knockback_force", &EnemyBullet::knockback_force);
    scenes.register_scene(EnemyBullet::SCENE_PATH, make_scene<EnemyBullet>);
}

}  // namespace game
