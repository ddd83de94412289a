#include <string>

#include "engine/core/class_db.h"
#include "engine/render/node2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/world/levels/placeholder_level.h"
#include "game/game_classes.h"
#include "game/global/scene_manager.h"

namespace game {

void register_world_classes() {
    engine::ClassDB& db = engine::ClassDB::instance();
    engine::SceneRegistry& scenes = engine::SceneRegistry::instance();

    // Every level key has a stand-in made from the test map until its real level is built.
    db.register_class<PlaceholderLevel, engine::Node2D>("PlaceholderLevel");
    for (const SceneManager::LevelEntry& level : SceneManager::default_levels()) {
        if (scenes.has(level.scene)) continue;
        const std::string name = level.scene.substr(level.scene.rfind('/') + 1);
        scenes.register_scene(level.scene, [name] { return std::make_unique<PlaceholderLevel>(name); });
    }
}

}  // namespace game
