#pragma once

#include "engine/render/canvas_layer.h"

namespace engine {
class Control;
}

namespace game {

// The level HUD. When ready it takes the GUIInstance slot. It shows the coin counter on
// request and toggles the upgrades panel (pausing the game while it is open).
class GUI : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/level_ui/gui";

    GUI();

    engine::Control* updates_menu_container = nullptr;
};

}  // namespace game
