#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/ui/control.h"
#include "game/entities/gui/menu_list.h"
#include "game/entities/gui/menu_stick.h"

namespace engine {
class InputEvent;
class Label;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

class SettingsMenu;

// The menu the HUD opens in a level with "pause": it pauses the game and lowers the music
// while open; CONTINUE closes it, SETTINGS opens the settings page, EXTRAS the extras screen
// (hidden until that exists), RESTART reloads the level from its start point with full
// health, EXIT goes back to the main menu. After RESTART or EXIT it takes no more input.
class PauseMenu : public engine::Control {
public:
    enum class ButtonType { CONTINUE, SETTINGS, EXTRAS, RESTART, EXIT };
    static constexpr size_t BUTTON_COUNT = 5;
    static constexpr std::array<const char*, BUTTON_COUNT> ROW_KEYS = {"PAUSE_CONTINUE", "MENU_SETTINGS",
                                                                       "MENU_EXTRAS", "PAUSE_RESTART", "PAUSE_EXIT"};
    static constexpr const char* TITLE_KEY = "PAUSE_TITLE";
    // The music player's volume while the menu is open, and the fade to it and back.
    static constexpr float OPEN_MUSIC_DB = -15.0f;
    static constexpr double MUSIC_FADE_SECONDS = 0.2;
    // Whether the extras screen exists; until it does the EXTRAS row is hidden.
    static constexpr bool EXTRAS_AVAILABLE = false;

    PauseMenu();
    ~PauseMenu() override;

    // Shows the menu on its list with CONTINUE selected, pauses the game, lowers the music.
    void open_menu();
    // Hides the menu, resumes the game, brings the music back to 0 dB.
    void close_menu();
    bool is_open() const { return visible(); }
    // The settings and controls pages (without the nickname row) SETTINGS opens in place of the list.
    SettingsMenu* settings = nullptr;
    bool is_settings_open() const;

    std::vector<ButtonType> menu_array() const;
    ButtonType current_menu_button() const { return static_cast<ButtonType>(list_->selected()); }
    engine::Control* row_container(ButtonType row) const { return list_->row(id(row)).container; }
    engine::Label* row_label(ButtonType row) const { return list_->row(id(row)).label; }
    // Set by RESTART and EXIT: the level change is under way and the menu is inert.
    bool is_leaving() const { return leaving_; }

    void select(ButtonType row);
    void activate(ButtonType row);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _input(const engine::InputEvent& event) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    static int id(ButtonType row) { return static_cast<int>(row); }

    void refresh_texts();
    void close_settings();
    void fade_music_to(float db);
    // Resumes the game with the music back at 0 dB at once and the hero's flags cleared: the
    // shared first steps of RESTART and EXIT.
    void leave();
    void restart_level();
    void exit_to_main_menu();
    void click() const;

    std::unique_ptr<MenuList> list_;
    engine::Label* title_ = nullptr;
    engine::Control* panel_ = nullptr;
    std::shared_ptr<engine::Tween> music_tween_;
    MenuStick stick_;
    bool leaving_ = false;
};

}  // namespace game
