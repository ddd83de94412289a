#include "game/global/scene_manager.h"

#include "engine/core/scene_tree.h"
#include "engine/render/canvas_layer.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/global/audio_manager.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
SceneManager* the_manager = nullptr;
}

SceneManager::SceneManager() : engine::Node("SceneManager") { the_manager = this; }

SceneManager::~SceneManager() {
    if (the_manager == this) the_manager = nullptr;
}

SceneManager* SceneManager::instance() { return the_manager; }

void SceneManager::load_main_menu() {
    is_loading = false;
    Game* root = ServiceLocator::game_instance();
    if (!root) return;
    for (int i = root->gui_container->get_child_count() - 1; i >= 0; --i) {
        root->gui_container->get_child(i)->queue_free();
    }
    if (is_inside_tree()) get_tree()->set_paused(false);
    if (auto* audio = AudioManager::instance()) audio->stop_music();
    auto scene = engine::SceneRegistry::instance().instantiate(MAIN_MENU_SCENE);
    if (auto* menu = dynamic_cast<MainMenu*>(scene.get())) menu->skip_intro = has_played_intro;
    has_played_intro = true;
    if (scene) root->gui_container->add_child_node(std::move(scene));
}

}  // namespace game
