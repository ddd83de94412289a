#pragma once

#include <array>
#include <memory>

#include "engine/render/canvas_layer.h"

namespace engine {
class Control;
class InputEvent;
class Label;
class Tween;
}  // namespace engine

namespace game {

class PauseMenu;

// The level HUD. When ready it takes the GUIInstance slot. It shows the coin counter on
// request and toggles the upgrades panel (pausing the game while it is open).
class GUI : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/level_ui/gui";
    static constexpr const char* ACTION_UPDATES_MENU = "updates_menu";
    static constexpr const char* ACTION_PAUSE = "pause";
    // Translation keys of the HUD's texts.
    static constexpr std::array<const char*, 1> TEXT_KEYS = {"HUD_UPGRADES"};

    GUI();
    ~GUI() override;

    engine::Control* updates_menu_container = nullptr;
    // The pause menu, opened by "pause" when nothing else holds the game (a cut-scene, the
    // opening fade, an input lock, a level load, the upgrades panel).
    PauseMenu* pause_menu = nullptr;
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

    bool is_updates_menu_open() const;
    // Opens (shows it, shows the coins, pauses the game) or closes (hides both, resumes) the
    // upgrades panel.
    void toggle_updates_menu();

    void show_money_counter();
    // Fades the counter out over `timeout` seconds, then hides it at full opacity again.
    void hide_money_counter(double timeout);
    void show_money_counter_with_timeout(double timeout);
    void set_money_count(int value);

protected:
    void _ready() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void stop_money_fade();
    // Animates both letterbox bars to `height` over `seconds` (sine, in and out); the bars stand
    // still while the game is paused.
    void move_cutscene_bars(float height, double seconds);
    void set_cutscene_bar_height(float height);
    // A press of "updates_menu" that toggles the panel now: not during a cut-scene, the opening
    // fade or a level load, not while input is locked or another part of the game (the pause
    // menu) holds the game paused, and not the gamepad's win shortcut.
    bool takes_updates_menu_press(const engine::InputEvent& event) const;
    bool takes_pause_press(const engine::InputEvent& event) const;

    bool is_cut_scene_show_ = false;
    bool is_fade_running_ = true;

    engine::Label* updates_title_ = nullptr;
    std::shared_ptr<engine::Tween> money_fade_;
    std::shared_ptr<engine::Tween> bars_tween_;
};

}  // namespace game
