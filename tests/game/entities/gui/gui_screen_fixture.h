#pragma once

#include <type_traits>

#include <gtest/gtest.h>

#include "engine/scene/scene_registry.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/disclaimer/disclaimer_screen.h"
#include "game/entities/gui/main_menu/main_menu.h"
#include "game/global/service_locator.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

// A game whose root is ready, for tests of the interface's screens.
class GuiScreenFixture : public GameFixture {
protected:
    // Starts the game and lets the root become ready; the disclaimer is then on screen.
    Game* start_root() {
        start();
        Game* root = ServiceLocator::game_instance();
        EXPECT_NE(root, nullptr);
        run_frames(1);
        return root;
    }
    DisclaimerScreen* disclaimer(Game* root) const {
        return dynamic_cast<DisclaimerScreen*>(root->gui_container->find_child("DisclaimerScreen", false));
    }
    bool has_main_menu(Game* root) const { return root->gui_container->find_child("MainMenu", false) != nullptr; }
    // Frees the disclaimer, which ends the start-up sequence: no menu comes after it.
    void drop_disclaimer(Game* root) {
        disclaimer(root)->queue_free();
        run_frames(1);
    }
    // Adds a screen of class T to the interface layer and runs a frame; `prepare` sees it
    // before it enters the tree.
    template <class T, class Prepare>
    T* add_screen(Game* root, Prepare prepare) {
        auto scene = engine::SceneRegistry::instance().instantiate(T::SCENE_PATH);
        auto* screen = dynamic_cast<T*>(scene.get());
        prepare(*screen);
        root->gui_container->add_child_node(std::move(scene));
        run_frames(1);
        return screen;
    }
    template <class T>
    T* add_screen(Game* root, bool skip_intro = false) {
        return add_screen<T>(root, [skip_intro](T& screen) {
            if constexpr (std::is_same_v<T, MainMenu>) screen.skip_intro = skip_intro;
        });
    }
    void tap(const char* action) {
        input().action_press(action);
        run_frames(1);
        input().action_release(action);
        run_frames(1);
    }
};

}  // namespace game::testing
