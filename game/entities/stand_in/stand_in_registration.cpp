/*
 * Makes TargetDummy known to the engine twice: as a class derived from Enemy in the class
 * database, and as a scene factory under its scene path.
 */
#include "engine/core/class_db.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/stand_in/target_dummy.h"
#include "game/game_classes.h"

namespace game {

void register_stand_in_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<TargetDummy, Enemy>("TargetDummy");
    scenes.register_scene(TargetDummy::SCENE_PATH, make_scene<TargetDummy>);
}

}  // namespace game
