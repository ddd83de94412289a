#include "engine/core/class_db.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/stand_in/stand_in_breakable.h"
#include "game/entities/stand_in/stand_in_fire.h"
#include "game/entities/stand_in/target_dummy.h"
#include "game/game_classes.h"

namespace game {

void register_stand_in_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<TargetDummy, Enemy>("TargetDummy");
    scenes.register_scene(TargetDummy::SCENE_PATH, make_scene<TargetDummy>);
    db.register_class<StandInBreakable, engine::StaticBody2D>("StandInBreakable").property("health", &StandInBreakable::health);
    scenes.register_scene(StandInBreakable::CRATE_SCENE_PATH, [] { return std::unique_ptr<engine::Node>(std::make_unique<StandInBreakable>(false)); });
    scenes.register_scene(StandInBreakable::DEFENCE_BLOCK_SCENE_PATH,
                          [] { return std::unique_ptr<engine::Node>(std::make_unique<StandInBreakable>(true)); });
    db.register_class<StandInFire, engine::Area2D>("StandInFire")
        .property("health", &StandInFire::health)
        .property("douse_per_hit", &StandInFire::douse_per_hit)
        .property("regrow_delay", &StandInFire::regrow_delay);
    scenes.register_scene(StandInFire::SCENE_PATH, make_scene<StandInFire>);
}

}  // namespace game
