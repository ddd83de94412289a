#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/entities/gui/menu_stick.h"

namespace engine {
class InputEvent;
class Label;
class LineEdit;
class TextureRect;
}  // namespace engine

namespace game {

// The settings page and the controls page as one component that a host menu (the main menu,
// the pause menu) shows in place of its own list. The settings page sets the language, the
// window scale, the CRT filter, the effect and music volumes, statistics, mouse controls, the
// run timer and (in the main menu's copy) the nickname, and leads to the controls page, which
// rebinds the eight rebindable actions from one pressed input or resets them all. Every change
// applies and is stored in the save file's settings at once. Keys, the gamepad, the left stick
// and (while mouse controls are on) the mouse drive it; a hint row at the bottom shows the
// select and move inputs of the current device.
//
// A host adds the component, calls `open_settings` where its own list offers SETTINGS, and
// shows its list again on `closed`. The component takes input only while a page is shown.
class SettingsMenu : public engine::Control {
public:
    enum class SettingsButtonType { LOCALISATION, SCALE, CRT, SFX, MUSIC, STATS, MOUSE, TIMER, NICKNAME, CONTROLS, BACK };
    enum class ControlsButtonType {
        FIRE,
        JUMP,
        FLY,
        FORM,
        INTERACT,
        UPDATES_MENU,
        NEXT_WEAPON,
        PREV_WEAPON,
        RESET,
        BACK
    };
    static constexpr int SETTINGS_ROW_COUNT = 11;
    static constexpr int CONTROLS_ROW_COUNT = 10;
    static constexpr int VALUE_ROW_COUNT = 8;
    // The input action of each of the eight action rows of the controls page.
    static constexpr std::array<const char*, 8> CONTROL_ACTIONS = {
        "fire", "jump", "fly", "form_toggle", "interact", "updates_menu", "weapon_next", "weapon_prev"};
    // Translation keys of the rows' names, by row.
    static constexpr std::array<const char*, SETTINGS_ROW_COUNT> SETTINGS_ROW_KEYS = {
        "SETTINGS_LOCALISATION", "SETTINGS_SCALE", "SETTINGS_CRT",      "SETTINGS_SFX",
        "SETTINGS_MUSIC",        "SETTINGS_STATS", "SETTINGS_MOUSE",    "SETTINGS_TIMER",
        "SETTINGS_NICKNAME",     "SETTINGS_CONTROLS", "SETTINGS_BACK"};
    static constexpr std::array<const char*, CONTROLS_ROW_COUNT> CONTROLS_ROW_KEYS = {
        "CONTROLS_FIRE",        "CONTROLS_JUMP",        "CONTROLS_FLY",   "CONTROLS_FORM", "CONTROLS_INTERACT",
        "CONTROLS_MENU",        "CONTROLS_NEXT_WEAPON", "CONTROLS_PREV_WEAPON", "CONTROLS_RESET", "CONTROLS_BACK"};
    // Every other text key the pages show.
    static constexpr std::array<const char*, 14> TEXT_KEYS = {
        "SETTINGS_TITLE", "CONTROLS_TITLE", "CONTROLS_KEYBOARD", "CONTROLS_GAMEPAD", "ENGLISH",
        "FULL_SCREEN",    "CRT_OFF",        "CRT_SCANLINES",     "CRT_GRILLE",       "CRT_TUBE",
        "STATS_ON",       "STATS_OFF",      "MENU_HINT_SELECT",  "MENU_HINT_MOVE"};
    // What an empty nickname shows.
    static constexpr const char* EMPTY_NICKNAME = "—";
    static constexpr const char* REBIND_WAIT_TEXT = "...";
    // A stick or trigger deflection that counts as an input while waiting for one.
    static constexpr float REBIND_AXIS_THRESHOLD = 0.7f;
    static constexpr int VOLUME_STEPS = 10;

    // `with_nickname`: the main menu's copy; the pause menu's has no NICKNAME row.
    explicit SettingsMenu(bool with_nickname = true);
    ~SettingsMenu() override;

    // The rows of the settings page in navigation order (ten without the nickname).
    const std::vector<SettingsButtonType>& settings_rows() const { return settings_rows_; }
    bool has_nickname_row() const { return with_nickname_; }

    // Shows the settings page with LOCALISATION selected (the host hides its own list).
    void open_settings();
    // Refreshes the binding labels and shows the controls page with FIRE selected.
    void open_controls();
    // Hides both pages and emits `closed`.
    void close_settings();
    // From the controls page back to the settings page, which stays on CONTROLS.
    void close_controls();
    bool is_settings_shown() const;
    bool is_controls_shown() const;
    // Emitted when the settings page goes back to the host's list.
    engine::Signal<> closed;

    SettingsButtonType current_settings_button = SettingsButtonType::LOCALISATION;
    ControlsButtonType current_controls_button = ControlsButtonType::FIRE;
    void select_settings_button(SettingsButtonType row);
    void select_controls_button(ControlsButtonType row);
    // Steps the selected value row by +1 or -1; nothing on NICKNAME, CONTROLS and BACK.
    void change_setting(int step);

    bool is_rebinding() const { return is_rebinding_; }
    const std::string& rebinding_action() const { return rebinding_action_; }
    bool is_editing_nickname() const { return is_editing_nickname_; }

    // Handles one input event as the pages do; true when it was theirs. `_unhandled_input`
    // calls it while a page is shown.
    bool handle_input(const engine::InputEvent& event);

    // The text of a value row's value label, a row's name label and its on-screen area.
    std::string value_text(SettingsButtonType row) const;
    engine::Label* settings_label(SettingsButtonType row) const;
    engine::Label* value_label(SettingsButtonType row) const;
    engine::Control* settings_row(SettingsButtonType row) const;
    engine::Control* controls_row(ControlsButtonType row) const;
    engine::Label* controls_label(ControlsButtonType row) const;
    // The keyboard and gamepad binding labels of an action row.
    std::pair<engine::Label*, engine::Label*> binding_labels(ControlsButtonType row) const;
    // Whether the row's "<" and ">" are shown (only the selected value row's are).
    bool value_arrows_shown(SettingsButtonType row) const;
    // Every label of both pages, the hint row and the nickname hint (text-fit checks).
    std::vector<engine::Label*> all_labels() const;

    engine::Control* settings_menu_container = nullptr;
    engine::Control* controls_menu_container = nullptr;
    engine::LineEdit* nickname_line_edit = nullptr;
    engine::Label* nickname_value = nullptr;
    // The floating panel that shows a nickname too wide for its label.
    engine::Control* nickname_hint_panel = nullptr;
    engine::Label* nickname_full_hint = nullptr;
    // The hint row: its select group (two icons) and move group (one icon).
    engine::Control* action_hint = nullptr;
    engine::Control* select_hint = nullptr;
    engine::Control* move_hint = nullptr;
    std::array<engine::TextureRect*, 2> select_hint_icons{};
    engine::TextureRect* move_hint_icon = nullptr;

protected:
    void _ready() override;
    void _exit_tree() override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    struct Row {
        engine::Control* container = nullptr;
        engine::TextureRect* cursor = nullptr;
        engine::Label* text = nullptr;
    };
    struct ValueWidgets {
        engine::Label* value = nullptr;
        engine::Label* left_arrow = nullptr;
        engine::Label* right_arrow = nullptr;
    };

    void build_settings_page();
    void build_controls_page();
    void build_hints();
    Row add_row(engine::Control* page, engine::real_t y, engine::real_t width);
    void refresh_texts();
    void refresh_value_labels();
    void refresh_controls_labels();
    void update_value_arrows();
    void update_hint_icons(bool gamepad);
    void update_action_hint();
    void update_nickname_label();
    void on_language_changed();

    bool handle_settings_input(const engine::InputEvent& event);
    bool handle_controls_input(const engine::InputEvent& event);
    bool handle_mouse(const engine::InputEvent& event);
    void confirm_settings();
    void confirm_controls();
    void move_settings(int step);
    void move_controls(int step);
    void step_volume(bool music, int step);

    void begin_rebind(ControlsButtonType row);
    // One event while waiting for an input; true when the wait ended.
    void handle_rebind_event(const engine::InputEvent& event);
    void end_rebind();
    void reset_bindings();

    void start_nickname_edit();
    void submit_nickname(const std::string& text);
    void finish_nickname_edit();

    void play_click();
    bool is_value_row(SettingsButtonType row) const;
    int settings_index(SettingsButtonType row) const;

    bool with_nickname_;
    std::vector<SettingsButtonType> settings_rows_;
    std::map<SettingsButtonType, Row> settings_widgets_;
    std::map<SettingsButtonType, ValueWidgets> value_widgets_;
    std::array<Row, CONTROLS_ROW_COUNT> controls_widgets_{};
    std::array<std::pair<engine::Label*, engine::Label*>, 8> binding_labels_{};
    engine::Label* settings_title_ = nullptr;
    engine::Label* controls_title_ = nullptr;
    engine::Label* keyboard_header_ = nullptr;
    engine::Label* gamepad_header_ = nullptr;
    engine::Label* select_hint_label_ = nullptr;
    engine::Label* move_hint_label_ = nullptr;
    bool is_rebinding_ = false;
    std::string rebinding_action_;
    bool is_editing_nickname_ = false;
    bool gamepad_hints_ = false;
    engine::real_t move_hint_x_ = 0;
    MenuStick stick_;
};

}  // namespace game
