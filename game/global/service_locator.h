#pragma once

#include "engine/core/node.h"
#include "engine/core/weak_ref.h"
#include "game/global/service.h"

namespace game {

class DialogSystem;
class Game;
class GUI;
class InputManager;
class Player;

// The five slots through which the game's parts reach the one game root, hero, HUD, input
// manager and dialog system. A slot reads as null until it is written and again once its
// object has been freed.
class ServiceLocator : public engine::Node, public Service<ServiceLocator> {
public:
    ServiceLocator();
    ~ServiceLocator() override;

    // Each slot of the one locator, or null when there is no locator.
    static Game* game_instance();
    static Player* player_instance();
    static GUI* gui_instance();
    static InputManager* input_manager_instance();
    static DialogSystem* dialog_system_instance();

    engine::WeakRef<Game> GameInstance;
    engine::WeakRef<Player> PlayerInstance;
    engine::WeakRef<GUI> GUIInstance;
    engine::WeakRef<InputManager> InputManagerInstance;
    engine::WeakRef<DialogSystem> DialogSystemInstance;
};

}  // namespace game
