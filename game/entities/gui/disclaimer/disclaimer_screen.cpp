#include "game/entities/gui/disclaimer/disclaimer_screen.h"

namespace game {

DisclaimerScreen::DisclaimerScreen() : engine::CanvasLayer("DisclaimerScreen") {}

}  // namespace game
