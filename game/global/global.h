#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/node.h"
#include "engine/math/vec2i.h"
#include "game/global/service.h"

namespace engine {
class Input;
class InputEvent;
}

namespace game {

class PlayerData;

// The game-wide state shared by every part of the game: the enumerations stored in the save
// file, the flags several parts read and write, the live player record, the applied window
// scale, CRT mode and language, and the guard that swallows stray mouse input right after
// the window regains focus.
class Global : public engine::Node, public Service<Global> {
public:
    // Integer values are part of the save format: never reorder.
    enum class WeaponType { LASER = 0, BOMB = 1, MISSILE = 2, MACHINEGUN = 3, WATERCANNON = 4, ENERGYGUN = 5 };
    enum class UpgradeType {
        LASER = 0,
        BOMB = 1,
        MISSILE = 2,
        MACHINEGUN = 3,
        WATERCANNON = 4,
        FLY = 5,
        SPRINT = 6,
        STEELWHEEL = 7,
        ENERGYGUN = 8,
    };
    enum class Language { RU = 0, ENG = 1, DE = 2, FR = 3, ES = 4, ZH = 5, PT = 6, JA = 7, PL = 8, IT = 9, KO = 10, TR = 11 };
    enum class ScreenScale { X2 = 0, X3 = 1, X4 = 2, FULLSCREEN = 3 };
    enum class CrtMode { OFF = 0, SCANLINES = 1, GRILLE = 2, TUBE = 3 };

    static constexpr int WEAPON_TYPE_COUNT = 6;
    static constexpr int UPGRADE_TYPE_COUNT = 9;
    static constexpr int LANGUAGE_COUNT = 12;
    static constexpr int64_t FOCUS_SUPPRESSION_WINDOW_MS = 250;

    // The weapon a completed upgrade owns, if any.
    static std::optional<WeaponType> upgrade_to_weapon(UpgradeType type);
    // "ru", "en", ... for each Language; "en" for a value without one.
    static const std::array<const char*, LANGUAGE_COUNT> LOCALE_CODES;

    // `input` is the input of the tree the game runs on (it must outlive this service): the
    // mouse actions are released there, also while the root scene applies the settings before
    // any service is in the tree.
    explicit Global(engine::Input& input);
    ~Global() override;

    // ---- Flags; a change of value is announced on the event hub, the same value is not ----
    bool input_locked() const { return input_locked_; }
    void set_input_locked(bool locked);
    bool no_gravity() const { return no_gravity_; }
    void set_no_gravity(bool no_gravity);

    // The current language; setting it also switches the translations' locale.
    Language language() const { return language_; }
    void set_language(Language language);
    // The locale code of `lang` (of the current language without an argument).
    std::string locale_code() const { return locale_code(language_); }
    static std::string locale_code(Language lang);

    ScreenScale screen_scale = ScreenScale::X2;
    CrtMode crt_mode = CrtMode::OFF;
    bool mouse_controls_enabled = true;
    bool run_timer_enabled = false;
    bool player_is_busy = false;
    // The project's default 2D gravity in px/s^2, read once on construction.
    double gravity = 0.0;
    // The live player record; replaced wholesale (never merged) by loads and clears, so
    // holders must read it again rather than keep the old one.
    std::shared_ptr<PlayerData> player_data;

    // Windowed at 2x/3x/4x the 256x224 screen (centred on its screen when `recenter`), or full
    // screen.
    void apply_screen_scale(ScreenScale scale, bool recenter = true);
    // The largest windowed scale whose window fits a screen's usable area of `usable` pixels
    // (the first start's choice); X2 when none fits.
    static ScreenScale largest_fitting_scale(engine::Vec2i usable);
    void apply_crt_mode(CrtMode mode);
    // Off releases "fire" and "dialog_action", forgets swallowed presses and hides the pointer.
    void apply_mouse_controls(bool enabled);
    // False when the record has no entry for `type`, else the entry's "done".
    bool is_upgrade_available(UpgradeType type) const;
    // Counts one collected part of an upgrade; the third completes it (and owns its weapon).
    void set_update_player_data(UpgradeType update_type, int pickable_type);

    // Window sizes of the windowed scales.
    static engine::Vec2i window_size_for(ScreenScale scale);

    // Handles one input event before any other part of the game; true when it was swallowed.
    bool filter_input(const engine::InputEvent& event);
    // The window gained or lost focus.
    void on_focus_changed(bool focused);

protected:
    void _ready() override;
    void _exit_tree() override;

private:
    void release_mouse_actions();
    static int64_t now_ms();

    engine::Input& input_;
    bool input_locked_ = false;
    bool no_gravity_ = false;
    Language language_ = Language::RU;

    bool is_window_focused_ = true;
    int64_t suppress_mouse_until_ = 0;
    std::set<int> suppressed_mouse_buttons_;
};

}  // namespace game
