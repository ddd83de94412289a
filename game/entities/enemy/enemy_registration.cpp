#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/bat/bat.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/ground_snarvel/charging_snarvel.h"
#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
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

    db.register_class<Bat, Enemy>("Bat")
        .property("speed_retreat", &Bat::speed_retreat)
        .property("speed_attack", &Bat::speed_attack)
        .property("time_to_attack", &Bat::time_to_attack);
    scenes.register_scene(Bat::SCENE_PATH, [] {
        auto bat = std::make_unique<Bat>();
        // Per-step speeds at 60 steps a second: a 80 px/s dive, rising and flying off at 40 px/s.
        bat->speed_attack = 4800.0f;
        bat->speed_retreat = 2400.0f;
        return std::unique_ptr<engine::Node>(std::move(bat));
    });

    db.register_class<EnemyBullet, engine::Area2D>("EnemyBullet")
        .property("direction", &EnemyBullet::direction)
        .property("speed", &EnemyBullet::speed)
        .property("source_name", &EnemyBullet::source_name)
        .property("damage", &EnemyBullet::damage)
        .property("knockback_force", &EnemyBullet::knockback_force);
    scenes.register_scene(EnemyBullet::SCENE_PATH, make_scene<EnemyBullet>);

    db.register_class<SnarvelGunner, Enemy>("SnarvelGunner")
        .property("spawn_wait", &SnarvelGunner::spawn_wait)
        .property("shoot_time", &SnarvelGunner::shoot_time)
        .property("bullet_count", &SnarvelGunner::bullet_count)
        .property("bullet_scene", &SnarvelGunner::bullet_scene);
    scenes.register_scene(SnarvelGunner::SCENE_PATH, make_scene<SnarvelGunner>);
    // The same bullet in a pool of the gunner's own.
    scenes.register_scene(SnarvelGunner::BULLET_SCENE_PATH, make_scene<EnemyBullet>);

    db.register_class<GroundSnarvel, Enemy>("GroundSnarvel")
        .property("speed", &GroundSnarvel::speed)
        .property("gravity", &GroundSnarvel::gravity);
    db.register_class<ChargingSnarvel, GroundSnarvel>("ChargingSnarvel")
        .property("check_player_distance", &ChargingSnarvel::check_player_distance);

    db.register_class<SnarvelJackHammer, GroundSnarvel>("SnarvelJackHammer")
        .property("jump_force", &SnarvelJackHammer::jump_force)
        .property("knokback", &SnarvelJackHammer::knokback);
    scenes.register_scene(SnarvelJackHammer::SCENE_PATH, make_scene<SnarvelJackHammer>);

    db.register_class<SnarvelShield, ChargingSnarvel>("SnarvelShield");
    scenes.register_scene(SnarvelShield::SCENE_PATH, make_scene<SnarvelShield>);

    db.register_class<SnarvelWalkerJumper, ChargingSnarvel>("SnarvelWalkerJumper")
        .property("jump_force", &SnarvelWalkerJumper::jump_force);
    scenes.register_scene(SnarvelWalkerJumper::SCENE_PATH, [] {
        auto walker = std::make_unique<SnarvelWalkerJumper>();
        // A hop that clears a one-tile step; the class default barely leaves the floor.
        walker->jump_force = SnarvelWalkerJumper::SCENE_JUMP_FORCE;
        return std::unique_ptr<engine::Node>(std::move(walker));
    });
}

}  // namespace game
