#pragma once

#include "engine/render/canvas_layer.h"

namespace game {

// The title screen. On its first showing it runs its title sequence while the root plays the
// intro music; with `skip_intro` (set before it enters the tree) it shows its rows at once
// and plays the root's main music.
class MainMenu : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/main_menu/main_menu";

    MainMenu();

    bool skip_intro = false;
};

}  // namespace game
