#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "game/global/global.h"

namespace engine {
class InputEvent;
class Label;
class Tween;
}  // namespace engine

namespace game {

class Update;

// The upgrades panel inside the HUD: one slot per upgrade, the parts collected of each started
// one and the description of the selected one, typed out. It only informs. The HUD shows and
// hides it (pausing the game); it hears that through `ui_show_update_menu`, then refreshes the
// slots, quiets the music and selects the laser. While shown it moves the selection with the
// "left" and "right" actions, the left stick of gamepad 0 and (with mouse controls on) the
// pointer, over slots whose upgrade has at least one part.
class UpdatesMenu : public engine::Control {
public:
    static constexpr float STICK_ACTIVATE = 0.7f;
    static constexpr float STICK_RELEASE = 0.3f;
    static constexpr double DESCRIPTION_TYPING_SEC = 0.5;
    static constexpr double QUIET_MUSIC_LEVEL = 0.2;
    static constexpr const char* ACTION_LEFT = "left";
    static constexpr const char* ACTION_RIGHT = "right";
    // Translation keys of the slots' descriptions and of the stats line.
    static constexpr const char* TEXT_KEYS[] = {
        "UPGRADE_DESC_LASER", "UPGRADE_DESC_BOMB",   "UPGRADE_DESC_MISSILE",    "UPGRADE_DESC_WATERCANNON",
        "UPGRADE_DESC_ENERGYGUN", "UPGRADE_DESC_FLY", "UPGRADE_DESC_SPRINT", "UPGRADE_DESC_STEELWHEEL",
        "STAT_FIRE_RATE", "STAT_DAMAGE", "TOUCH_FLY"};

    UpdatesMenu();
    ~UpdatesMenu() override;

    engine::Label* update_description = nullptr;
    engine::Label* update_stats = nullptr;
    // The slots in navigation order; the first is the laser's.
    std::vector<Update*> updates_list;
    std::string show_menu_sound = "audio/ui/pause";

    bool is_shown() const { return shown_; }
    Update* selected_update() const { return selected_; }
    const std::string& music_token() const { return music_token_; }
    // Selects `slot` (nothing when it already is the selected one).
    void select(Update* slot);
    // The next or previous slot with at least one part, wrapping; the click plays either way.
    void select_next(int direction);
    // The description text of a slot, with the fly control's name put into "{key}".
    static std::string description_text(const Update& slot);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void on_show_update_menu(bool shown);
    void refresh_slots();
    bool has_parts(const Update& slot) const;
    void stop_typing();
    void play_click();

    Update* selected_ = nullptr;
    bool shown_ = false;
    bool stick_open_ = true;
    std::string music_token_;
    std::shared_ptr<engine::Tween> typing_;
};

}  // namespace game
