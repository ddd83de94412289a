#pragma once

#include <memory>
#include <string>

#include "game/entities/interactable/interactable.h"

namespace engine {
class AnimatedSprite2D;
}

namespace game {

class DialogResource;

// A phone booth where the hero buys a respawn point for PRICE coins. Using it starts a dialog
// with a yes/no question; paying takes the coins, moves the respawn point of the level to the
// phone (identified by its global position), writes the player record at once and asks the
// level root to store its record. At the phone that already holds the respawn point the
// dialog only says so. In a call the booth shows the receiver off the hook and the HUD shows
// the coins.
class SavePhone : public Interactable {
public:
    static constexpr const char* SCENE_PATH = "entities/interactable/save_phone";
    static constexpr int PRICE = 5;
    static constexpr double MONEY_COUNTER_FADE_SEC = 1.0;
    static constexpr int NOT_ENOUGH_COINS_INDEX = 1;
    static constexpr int OPERATOR_INDEX = 2;

    SavePhone();
    ~SavePhone() override;

    engine::AnimatedSprite2D* animated_sprite = nullptr;
    std::string save_sound = "audio/sfx/phone_save";
    std::string no_money_sound = "audio/sfx/phone_no_money";

    void try_interact() override;
    // The dialog of this phone as things stand (already insured here, or the offer).
    std::unique_ptr<DialogResource> create_dialog();
    // Whether the respawn point is this phone.
    bool holds_respawn_point() const;
    bool is_in_call() const { return _in_call; }
    // The answer "yes": pays when the coins suffice.
    void pay();

private:
    void on_dialog_finished();

    bool _in_call = false;
};

}  // namespace game
