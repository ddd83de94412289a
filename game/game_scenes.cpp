#include "game/game_scenes.h"

#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/gui/main_menu/main_menu.h"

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
}

}  // namespace game
