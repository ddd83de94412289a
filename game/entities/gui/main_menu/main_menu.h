#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/math/color.h"
#include "engine/render/canvas_layer.h"
#include "game/entities/gui/menu_list.h"
#include "game/entities/gui/menu_stick.h"

namespace engine {
class Control;
class InputEvent;
class Label;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class NewGameIntro;
class SettingsMenu;

// The title screen. The first time after launch it plays its title sequence (two logo cards,
// the title animations "logo" and "intro", then the press-any-button prompt) while the root
// plays the intro music; with `skip_intro` (set before it enters the tree) it opens straight
// on its list and plays the root's main music. The list offers CONTINUE (a started game that
// is not finished), START (a new game), SETTINGS, EXTRAS (once the extras screen exists),
// UPDATE (once the version check reports a newer version) and EXIT (not in a browser).
class MainMenu : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/main_menu/main_menu";

    enum class ButtonType { CONTINUE, START, SETTINGS, EXTRAS, UPDATE, EXIT };
    static constexpr size_t BUTTON_COUNT = 6;
    // Translation key of each row's label, by ButtonType value (UPDATE's label adds the version).
    static constexpr std::array<const char*, BUTTON_COUNT> ROW_KEYS = {
        "MENU_CONTINUE", "MENU_NEW_GAME", "MENU_SETTINGS", "MENU_EXTRAS", "UPDATE_AVAILABLE", "MENU_EXIT"};
    static constexpr const char* PRESS_ANY_BUTTON_KEY = "PRESS_ANY_BUTTON";

    enum class Phase {
        LOGO_CARDS,        // the two cards; nothing skips them
        TITLE_ANIMATIONS,  // a confirm skips the one playing
        PROMPT_ARMING,     // the prompt is shown but takes no press yet
        PROMPT,            // a key, button or (mouse controls on) mouse press dismisses it
        LIST_PENDING,      // the prompt is gone; the list follows
        LIST,
        LEAVING,           // CONTINUE or START chosen: no more input
    };

    static constexpr double FIRST_LOGO_SHOW_TIME = 3.0;
    static constexpr double SECOND_LOGO_SHOW_TIME = 3.0;
    static constexpr std::array<const char*, 2> INTRO_ANIMATIONS = {"logo", "intro"};
    static constexpr double LOGO_DROP_SECONDS = 0.9;
    static constexpr double TITLE_INTRO_SECONDS = 1.4;
    // The prompt's wait before it takes presses, and the wait from its dismissal to the list.
    static constexpr double PROMPT_ARM_SECONDS = 0.3;
    static constexpr double LIST_DELAY_SECONDS = 0.3;
    // The prompt pulses this many times a second.
    static constexpr double PROMPT_PULSE_HZ = 2.0;
    static constexpr double NEW_GAME_FADE_SECONDS = 1.0;
    static constexpr engine::Color UPDATE_COLOR = engine::Color::from_rgba8(0xff, 0xd2, 0x3f);
    static constexpr float UPDATE_BLINK_MIN_ALPHA = 0.3f;
    static constexpr double UPDATE_BLINK_PERIOD = 1.8;
    static constexpr int VERSION_MARGIN = 2;
    static constexpr engine::Color VERSION_COLOR = engine::Color(1, 1, 1, 0.45f);
    // Whether the extras screen exists; until it does the EXTRAS row is hidden.
    static constexpr bool EXTRAS_AVAILABLE = false;

    MainMenu();
    ~MainMenu() override;

    bool skip_intro = false;
    // Whether the game runs in a browser (no EXIT row there); the platform's answer by default.
    bool is_web;

    Phase phase() const { return phase_; }
    // The title animation playing, or -1.
    int playing_animation() const { return playing_animation_; }
    // The rows of the list in navigation order (built when the list is first shown).
    std::vector<ButtonType> menu_array() const;
    ButtonType current_menu_button() const { return static_cast<ButtonType>(list_->selected()); }
    engine::Control* row_container(ButtonType row) const { return list_->row(id(row)).container; }
    engine::Label* row_label(ButtonType row) const { return list_->row(id(row)).label; }
    engine::TextureRect* row_cursor(ButtonType row) const { return list_->row(id(row)).cursor; }
    bool is_list_visible() const;
    // Whether the list takes keys, buttons and the mouse now.
    bool is_ready_for_input() const { return phase_ == Phase::LIST; }
    bool is_action_started() const { return phase_ == Phase::LEAVING; }

    // Selects `row` (one of menu_array()), with the click when the selection changes.
    void select(ButtonType row);
    // Runs a row's command, as a confirm on it does.
    void activate(ButtonType row);

    // The version check's report of a newer version: the UPDATE row shows "UPDATE_AVAILABLE"
    // and the version, and opens `download_url` (http or https only) in the browser. A report
    // that comes before the list is built is taken up when it is.
    void on_update_found(const std::string& version, const std::string& download_url);
    const std::string& available_version() const { return update_version_; }

    engine::TextureRect* logo = nullptr;
    engine::Control* first_logo = nullptr;
    engine::Control* second_logo = nullptr;
    engine::Label* press_any_button_text = nullptr;
    engine::Label* version_label = nullptr;
    engine::Control* menu = nullptr;
    // The full-screen panel that fades to black before the new-game intro.
    engine::Control* fade_panel = nullptr;
    // The new-game intro, hidden until START plays it.
    NewGameIntro* intro = nullptr;
    // The settings and controls pages SETTINGS opens in place of the list.
    SettingsMenu* settings = nullptr;
    bool is_settings_open() const;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _input(const engine::InputEvent& event) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    static int id(ButtonType row) { return static_cast<int>(row); }

    void build_backdrop();
    engine::Control* build_logo_card(const char* name, const char* frame, const char* caption);
    void build_version_label();
    void init();
    void refresh_update_item();
    std::string update_label() const;
    void on_language_changed();
    void show_list();
    void open_settings();
    void close_settings();

    engine::Task run_intro_sequence();
    engine::Task play_title_animation(int number);
    void skip_title_animation();
    void start_prompt_pulse();
    engine::Task dismiss_press_any_button();
    engine::Task run_new_game_sequence();
    void on_continue_button_pressed();
    void on_start_button_pressed();
    void on_exit_button_pressed();
    void open_update_page() const;

    void step_selection(int step);
    void click() const;

    Phase phase_ = Phase::LOGO_CARDS;
    std::unique_ptr<MenuList> list_;
    bool initialized_ = false;
    int playing_animation_ = -1;
    std::shared_ptr<engine::Tween> animation_;
    std::shared_ptr<engine::Tween> prompt_pulse_;
    std::shared_ptr<engine::Tween> update_blink_;
    std::shared_ptr<engine::Tween> cursor_bob_;
    engine::Control* skyline_ = nullptr;
    std::string update_version_;
    std::string update_url_;
    MenuStick stick_;
};

}  // namespace game
