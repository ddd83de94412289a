/*
 * Registers the Game class by name and ties its scene path to a factory, so the root scene can be
 * instantiated by path.
 */
#include "engine/core/class_db.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/game_classes.h"

namespace game {

void register_game_area_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    db.register_class<Game>("Game");
    scenes.register_scene(Game::SCENE_PATH, make_scene<Game>);
}

}  // namespace game
