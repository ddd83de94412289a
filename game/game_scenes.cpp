/*
 * Fills the shared scene registry with factories that build a node on demand. The fixed scenes go
 * in first, then the level table is walked and a placeholder is registered for paths still free.
 */
#include "game/game_scenes.h"

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/entities/gui/scene_transition_screen.h"
#include "game/entities/world/levels/placeholder_level.h"
#include "game/global/scene_manager.h"

namespace game {

namespace {
template <class T>
void add(engine::SceneRegistry& registry) {
    registry.register_scene(T::SCENE_PATH, [] { return std::make_unique<T>(); });
}
}  // namespace

void register_game_scenes() {
    auto& registry = engine::SceneRegistry::instance();
    add<Game>(registry);
    add<DisclaimerScreen>(registry);
    add<MainMenu>(registry);
    add<GUI>(registry);
    add<EnemyBullet>(registry);
    add<Player>(registry);
    add<SceneTransitionScreen>(registry);
    // Every level key has a stand-in made from the test map until its real level is built.
    for (const SceneManager::LevelEntry& level : SceneManager::default_levels()) {
        // A level registered before this call keeps its own factory.
        if (registry.has(level.scene)) continue;
        // Keeps what follows the last slash, extension included: "a/b/c.x" gives "c.x". Without a
        // slash, npos + 1 wraps to 0 and the whole path is kept.
        const std::string name = level.scene.substr(level.scene.rfind('/') + 1);
        // Captured by value because the factory outlives this loop pass.
        registry.register_scene(level.scene, [name] { return std::make_unique<PlaceholderLevel>(name); });
    }
}

}  // namespace game
