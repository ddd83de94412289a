#include "game/entities/gui/main_menu/main_menu.h"

namespace game {

MainMenu::MainMenu() : engine::CanvasLayer("MainMenu") {}

}  // namespace game
