#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/canvas_layer.h"
#include "game/global/global.h"

namespace engine {
class AnimationPlayer;
class CanvasItem;
class Control;
class InputEvent;
class Label;
class ProgressBar;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class PauseMenu;
class UpdateInformer;
class UpdatesMenu;
class Weapon;

// The level HUD, made anew for every level. It shows the hero's health as a row of segments,
// the armoured form's energy (blinking while low), the current weapon's icon, the coin counter
// on request and, while the run-timer setting is on, the run time; it draws the letterbox bars
// of scripted scenes, fades in from a cover, toggles the upgrades panel (pausing the game while
// it is open) and asks for the pause menu. When ready it takes the GUIInstance slot.
class GUI : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/level_ui/gui";
    static constexpr const char* ACTION_UPDATES_MENU = "updates_menu";
    static constexpr const char* ACTION_PAUSE = "pause";
    static constexpr const char* WEAPON_CHANGE_ANIMATION = "weapon_change";
    // The low-energy blink: the bar's opacity goes to BLINK_ALPHA and back, each half this long.
    static constexpr double ENERGY_BLINK_HALF_SEC = 0.5;
    static constexpr float ENERGY_BLINK_ALPHA = 0.5f;
    // Translation keys of the HUD's texts.
    static constexpr std::array<const char*, 1> TEXT_KEYS = {"HUD_UPGRADES"};

    GUI();
    ~GUI() override;

    engine::Control* updates_menu_container = nullptr;
    // The panel's content (slots and description) and the notice of a collected part.
    UpdatesMenu* updates_menu = nullptr;
    UpdateInformer* update_informer = nullptr;
    // The coin counter: hidden until asked for; its label follows the coin count always.
    engine::Control* money_counter = nullptr;
    engine::Label* money_label = nullptr;

    // The length of the opening fade of the HUD's cover, during which it takes no actions.
    static constexpr double OPENING_FADE_SEC = 0.5;

    // The cover over the whole screen that fades out when the HUD becomes ready.
    engine::Control* fade_texture = nullptr;

    // Letterbox bars of scripted scenes, at the top and bottom edges (height 0 when idle):
    // between `ui_on_cutscene_start` and `ui_on_cutscene_end` they grow toward the middle.
    static constexpr float CUTSCENE_BAR_HEIGHT = 40.0f;
    static constexpr double CUTSCENE_BARS_IN_SEC = 1.0;
    static constexpr double CUTSCENE_BARS_OUT_SEC = 0.4;
    engine::Control* cutscene_top_bar = nullptr;
    engine::Control* cutscene_bottom_bar = nullptr;
    // The bars' height now (both grow together).
    float cutscene_bar_height() const;

    // The gameplay group (the health display's parent); the finale scenes hide it.
    engine::Control* gameplay_group = nullptr;
    void set_gameplay_hud_visible(bool visible);

    // Its children, in order, are the health segments: segment i stands for health point i + 1.
    engine::Control* hitpoins_container = nullptr;
    std::vector<engine::CanvasItem*> bars;
    // Health as the HUD counts it: copied from the player record when the HUD is made and then
    // moved only by the damage and heal notices, always within 0 and `ui_max_health`.
    int ui_max_health = 20;
    int ui_current_health = 20;
    // Segments that are lit (opaque) now.
    int lit_segment_count() const;

    engine::ProgressBar* energy_progress_bar = nullptr;
    // The running low-energy blink, or none.
    std::shared_ptr<engine::Tween> energy_tween;

    engine::TextureRect* weapon_texture_rect = nullptr;
    // Plays "weapon_change" on the weapon icon.
    engine::AnimationPlayer* animator = nullptr;

    // The run time as "h:mm:ss"; may be absent (no timer then). Rewritten only when the whole
    // second changes.
    engine::Label* run_timer_label = nullptr;
    // How often the timer label's text was written (a cost the tests watch).
    int run_timer_writes() const { return run_timer_writes_; }

    // The pause menu, opened by "pause" when nothing else holds the game (a cut-scene, the
    // opening fade, an input lock, a level load, a dead hero, the upgrades panel).
    PauseMenu* pause_menu = nullptr;

    bool is_updates_menu_open() const;
    // Opens (shows it, shows the coins, pauses the game) or closes (hides both, resumes) the
    // upgrades panel.
    void toggle_updates_menu();

    void show_money_counter();
    // Fades the counter out over `timeout` seconds, then hides it at full opacity again.
    void hide_money_counter(double timeout);
    void show_money_counter_with_timeout(double timeout);
    void set_money_count(int value);

    // Handlers of the hero's notices (public so that tests and tools can drive them).
    void on_take_damage(int amount);
    void on_take_heal(int amount);
    void on_energy_changed(double value, double max_value);
    void on_energy_max_changed(double max_value);
    void on_energy_low(bool low);
    void on_weapon_changed(Global::WeaponType type, Weapon* weapon);

protected:
    void _ready() override;
    void _process(double delta) override;
    void _input(const engine::InputEvent& event) override;

private:
    void build_gameplay_group();
    void build_weapon_change_animation();
    // Sets segments [from, to) opaque or fully transparent, skipping indexes outside the list.
    void light_segments(int from, int to, bool lit);
    void update_run_timer();
    bool is_pause_menu_visible() const;
    // A press of "pause" that opens the pause menu now (past the cut-scene, fade, input-lock,
    // dead-hero and load tests): not while the upgrades panel or the pause menu is open, or
    // another part of the game holds it paused.
    bool takes_pause_press(const engine::InputEvent& event) const;
    void stop_money_fade();
    // Animates both letterbox bars to `height` over `seconds` (sine, in and out); the bars stand
    // still while the game is paused.
    void move_cutscene_bars(float height, double seconds);
    void set_cutscene_bar_height(float height);
    // A press of "updates_menu" that toggles the panel now (past the cut-scene, fade and input-lock
    // tests): not during a level load, not while the pause menu shows or another part of the game
    // holds it paused, and not the gamepad's win shortcut.
    bool takes_updates_menu_press(const engine::InputEvent& event) const;

    bool is_cut_scene_show_ = false;
    bool is_fade_running_ = true;
    int shown_run_time_ = -1;
    int run_timer_writes_ = 0;

    engine::Label* updates_title_ = nullptr;
    std::shared_ptr<engine::Tween> money_fade_;
    std::shared_ptr<engine::Tween> bars_tween_;
};

}  // namespace game
