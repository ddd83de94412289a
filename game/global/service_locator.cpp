#include "game/global/service_locator.h"

namespace game {

namespace {
// A slot of the live locator; null when there is none (before the game is made, at shutdown).
template <class T>
T* read_slot(engine::WeakRef<T> ServiceLocator::*slot) {
    const ServiceLocator* locator = ServiceLocator::instance();
    return locator ? (locator->*slot).get() : nullptr;
}
}  // namespace

ServiceLocator::ServiceLocator() : engine::Node("ServiceLocator") {}

ServiceLocator::~ServiceLocator() = default;

Game* ServiceLocator::game_instance() { return read_slot(&ServiceLocator::GameInstance); }
Player* ServiceLocator::player_instance() { return read_slot(&ServiceLocator::PlayerInstance); }
GUI* ServiceLocator::gui_instance() { return read_slot(&ServiceLocator::GUIInstance); }
InputManager* ServiceLocator::input_manager_instance() { return read_slot(&ServiceLocator::InputManagerInstance); }
DialogSystem* ServiceLocator::dialog_system_instance() { return read_slot(&ServiceLocator::DialogSystemInstance); }

}  // namespace game
