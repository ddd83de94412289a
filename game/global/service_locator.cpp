#include "game/global/service_locator.h"

namespace game {

namespace {
ServiceLocator* the_locator = nullptr;
}

ServiceLocator::ServiceLocator() : engine::Node("ServiceLocator") { the_locator = this; }

ServiceLocator::~ServiceLocator() {
    if (the_locator == this) the_locator = nullptr;
}

ServiceLocator* ServiceLocator::instance() { return the_locator; }

Game* ServiceLocator::game_instance() { return the_locator ? the_locator->GameInstance.get() : nullptr; }
Player* ServiceLocator::player_instance() { return the_locator ? the_locator->PlayerInstance.get() : nullptr; }
GUI* ServiceLocator::gui_instance() { return the_locator ? the_locator->GUIInstance.get() : nullptr; }
InputManager* ServiceLocator::input_manager_instance() {
    return the_locator ? the_locator->InputManagerInstance.get() : nullptr;
}
DialogSystem* ServiceLocator::dialog_system_instance() {
    return the_locator ? the_locator->DialogSystemInstance.get() : nullptr;
}

}  // namespace game
