#include "game/entities/gui/level_ui/gui.h"

namespace game {

GUI::GUI() : engine::CanvasLayer("GUI") {}

}  // namespace game
