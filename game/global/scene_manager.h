#pragma once

#include "engine/core/node.h"

namespace game {

// Loads levels into the Game root and opens the main menu.
class SceneManager : public engine::Node {
public:
    static constexpr const char* MAIN_MENU_SCENE = "entities/gui/main_menu/main_menu";

    SceneManager();
    ~SceneManager() override;
    // The one level loader of the run; null before it is made and after it is gone.
    static SceneManager* instance();

    // Empties the interface layer and opens the main menu there; its title sequence plays on
    // the first showing only.
    void load_main_menu();

    // The main menu has been shown once: later showings skip its title sequence.
    bool has_played_intro = false;
    bool is_loading = false;
};

}  // namespace game
