#pragma once

#include <memory>
#include <string>

#include "engine/ui/control.h"
#include "game/global/global.h"

namespace engine {
class AnimatedSprite2D;
class Label;
class Tween;
}  // namespace engine

namespace game {

// The upgrade notice: a small banner shown for SHOW_SEC whenever the hero picks up an upgrade
// part, with the upgrade's icon, its parts ("1/3") and a typed message (a part collected, or
// the upgrade available by name). A later notice restarts the time for itself. Opening or
// closing the upgrades panel hides it at once.
class UpdateInformer : public engine::Control {
public:
    static constexpr double SHOW_SEC = 4.0;
    static constexpr double TYPING_SEC = 0.5;
    static constexpr const char* TEXT_KEYS[] = {"UPGRADE_PART_COLLECTED", "UPGRADE_AVAILABLE", "BOMBS", "MISSILES",
                                                "WATERCANNON", "FLY", "SPRINT", "STEEL_WHEEL", "ENERGY_GUN_NAME"};

    UpdateInformer();
    ~UpdateInformer() override;

    engine::AnimatedSprite2D* icon_sprite = nullptr;
    engine::Label* icon_text_label = nullptr;
    engine::Label* text_label = nullptr;

    // The icon animation and the name key of an upgrade type ("" for the laser and the
    // machine gun, which have none).
    static std::string animation_of(Global::UpgradeType type);
    static std::string name_key_of(Global::UpgradeType type);
    // The icon animation, icon text and message a part gives.
    struct Notice {
        std::string animation;
        std::string icon_text;
        std::string message;
    };
    static Notice notice_for(Global::UpgradeType type, int count, int max_count, bool done);

    // Shows a notice: the icon text, the animation when the sprite has it, and the message typed
    // from nothing; hidden again SHOW_SEC later (counted while the game is paused too).
    void show_update_informer(const std::string& animation, const std::string& icon_text, const std::string& message);

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void on_upgrade_changed(Global::UpgradeType type, int count, int max_count, bool done);
    void hide_notice();

    std::shared_ptr<engine::Tween> typing_;
    std::shared_ptr<engine::Tween> hide_timer_;
};

}  // namespace game
