/*
 * Builds the in-level pause menu and turns mouse, key and gamepad input into row choices that
 * resume the game, show the settings pages or leave the level. A row's ButtonType value is also
 * its index in the list, so texts, selection and input handlers address rows by the same number.
 * Mouse events arrive in _input and the rest in _unhandled_input; both call select and activate.
 * Opening and closing switch the tree's pause and fade the music, while restart and exit pass
 * through leave, which undoes both at once before a scene is loaded.
 */
#include "game/entities/gui/level_ui/pause_menu.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/menu_input.h"
#include "game/entities/gui/settings/settings_menu.h"
#include "game/entities/player/player_data.h"
#include "game/global/audio_manager.h"
#include "game/global/global.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {
constexpr int SCREEN_W = 256;
constexpr int SCREEN_H = 224;
constexpr engine::real_t PANEL_W = 176;
constexpr engine::real_t ROW_STEP = 16;
constexpr engine::real_t TITLE_H = 24;
constexpr const char* CLICK = "click";

// Looked up on each call; null when there is no Game root or it has no player, so callers test the
// result before touching the volume.
engine::AudioStreamPlayer* music_player() {
    Game* root = ServiceLocator::game_instance();
    return root ? root->music_player : nullptr;
}
}  // namespace

PauseMenu::PauseMenu() : engine::Control("PauseMenu") {
    set_rect({{0, 0}, {SCREEN_W, SCREEN_H}});
    // The menu runs while it holds the game paused.
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_process_input(true);
    set_process_unhandled_input(true);
    auto* shade = create_child<engine::ColorRect>("Shade");
    shade->set_rect({{0, 0}, {SCREEN_W, SCREEN_H}});
    shade->set_color(engine::Color(gui_style::INK.r, gui_style::INK.g, gui_style::INK.b, 0.6f));
    std::vector<int> order = {id(ButtonType::CONTINUE), id(ButtonType::SETTINGS)};
    if (EXTRAS_AVAILABLE) order.push_back(id(ButtonType::EXTRAS));
    order.push_back(id(ButtonType::RESTART));
    order.push_back(id(ButtonType::EXIT));
    // The panel fits its title and rows.
    const engine::real_t panel_h = TITLE_H + ROW_STEP * engine::real_t(order.size()) + 8;
    // Centred and floored to whole pixels. With four rows the panel is 24 + 64 + 8 = 96 high, so
    // it stands at x = (256 - 176) / 2 = 40 and y = (224 - 96) / 2 = 64.
    const engine::Vec2 panel_at(std::floor((SCREEN_W - PANEL_W) / 2), std::floor((SCREEN_H - panel_h) / 2));
    auto* panel = gui_style::add_panel(this, {panel_at, {PANEL_W, panel_h}}, gui_style::INK);
    panel_ = panel;
    title_ = panel->create_child<engine::Label>("Title");
    title_->set_rect({{0, 4}, {PANEL_W, 16}});
    title_->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    // The names must stay in ButtonType order, because row() and select() are given the enum's
    // value. All five rows are made here, and set_order then picks the ones in use.
    list_ = std::make_unique<MenuList>(
        panel,
        std::vector<std::string>{"ContinueContainer", "StartContainer", "ExtrasContainer", "RestartContainer",
                                 "ExitContainer"},
        engine::Vec2(4, TITLE_H), engine::Vec2(PANEL_W - 8, ROW_STEP));
    list_->set_order(order);
    settings = create_child<SettingsMenu>(false);
    hide();
}

PauseMenu::~PauseMenu() = default;

void PauseMenu::_ready() {
    engine::TranslationServer::instance().locale_changed.connect(this, &PauseMenu::refresh_texts);
    settings->closed.connect(this, &PauseMenu::close_settings);
    refresh_texts();
}

bool PauseMenu::is_settings_open() const { return settings->is_settings_shown() || settings->is_controls_shown(); }

// Runs on the settings pages' closed signal: brings back the panel that activate hid and selects
// the row the player came from.
void PauseMenu::close_settings() {
    panel_->show();
    list_->select(id(ButtonType::SETTINGS));
    list_->layout();
}

// The translation server is a shared instance that can outlive this menu, so the connection made
// in _ready is dropped here; otherwise a later language change would call into a destroyed object.
void PauseMenu::_exit_tree() { engine::TranslationServer::instance().locale_changed.disconnect_owner(this); }

// Runs once when ready and again on each language change. It goes through all rows, the hidden
// EXTRAS one included, so ROW_KEYS must follow the ButtonType order.
void PauseMenu::refresh_texts() {
    gui_style::style_label(*title_, gui_style::SNOW);
    title_->set_text(engine::tr(TITLE_KEY));
    for (size_t i = 0; i < BUTTON_COUNT; ++i) {
        engine::Label& label = *list_->row(static_cast<int>(i)).label;
        gui_style::style_label(label, gui_style::MIST);
        label.set_text(engine::tr(ROW_KEYS[i]));
    }
    list_->layout();
}

std::vector<PauseMenu::ButtonType> PauseMenu::menu_array() const {
    std::vector<ButtonType> rows;
    for (int each : list_->order()) rows.push_back(static_cast<ButtonType>(each));
    return rows;
}

void PauseMenu::open_menu() {
    leaving_ = false;
    show();
    panel_->show();
    // Pages left open are closed before CONTINUE is selected, since the handler of their closed
    // signal selects SETTINGS.
    if (is_settings_open()) settings->close_settings();
    get_tree()->set_paused(true);
    list_->select(id(ButtonType::CONTINUE));
    list_->layout();
    fade_music_to(OPEN_MUSIC_DB);
}

void PauseMenu::close_menu() {
    hide();
    get_tree()->set_paused(false);
    fade_music_to(0.0f);
}

void PauseMenu::fade_music_to(float db) {
    // Only one fade may write the volume: closing the menu within the 0.2 seconds of the opening
    // fade would otherwise leave two tweens pulling toward -15 and 0 dB.
    if (music_tween_) music_tween_->kill();
    music_tween_.reset();
    engine::AudioStreamPlayer* player = music_player();
    if (!player) return;
    // The player's own volume, not the "Music" bus that carries the volume setting; the fade
    // runs while the game is paused.
    music_tween_ = create_tween();
    music_tween_->set_pause_mode(engine::TweenPauseMode::PROCESS);
    music_tween_
        ->tween_property(player, &engine::AudioStreamPlayer::volume_db, &engine::AudioStreamPlayer::set_volume_db, db,
                         MUSIC_FADE_SECONDS)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::IN_OUT);
}

void PauseMenu::select(ButtonType row) {
    if (list_->select(id(row))) click();
}

void PauseMenu::activate(ButtonType row) {
    if (leaving_) return;
    switch (row) {
        case ButtonType::CONTINUE:
            click();
            close_menu();
            break;
        case ButtonType::SETTINGS:
            // Only the panel is hidden: the settings pages are children of the menu itself, and
            // hiding the menu would hide them as well.
            panel_->hide();
            settings->open_settings();
            break;
        case ButtonType::EXTRAS: break;
        case ButtonType::RESTART: restart_level(); break;
        case ButtonType::EXIT: exit_to_main_menu(); break;
    }
}

void PauseMenu::leave() {
    // From here the menu takes no input: a second press must not start another level change.
    leaving_ = true;
    click();
    Storage::get().save_all_settings();
    get_tree()->set_paused(false);
    // A fade still running would go on writing the volume over the 0 dB set below.
    if (music_tween_) music_tween_->kill();
    music_tween_.reset();
    if (engine::AudioStreamPlayer* player = music_player()) player->set_volume_db(0.0f);
    Global& global = Global::get();
    global.set_input_locked(false);
    global.set_no_gravity(false);
}

void PauseMenu::restart_level() {
    Global& global = Global::get();
    if (global.player_data) {
        // The level starts again at its start point: a regular level copies this respawn
        // point into its record when it unloads. Coins, energy and weapons stay.
        global.player_data->current_health = global.player_data->max_health;
        global.player_data->current_scene_start_position = {0, 0};
    }
    leave();
    const int scene = global.player_data ? global.player_data->current_scene : PlayerData::DEFAULT_SCENE;
    SceneManager::get().load_level_by_index(static_cast<SceneManager::Levels>(scene));
}

void PauseMenu::exit_to_main_menu() {
    leave();
    SceneManager& scenes = SceneManager::get();
    scenes.has_played_intro = true;
    scenes.load_main_menu();
}

void PauseMenu::click() const { AudioManager::get().play_clip_in_dictionary(CLICK, AudioManager::get().ui_audio); }

void PauseMenu::_input(const engine::InputEvent& event) {
    if (!visible() || leaving_ || is_settings_open() || !Global::get().mouse_controls_enabled) return;
    const auto hit = list_->mouse_hit(event, list_->order());
    if (!hit) return;
    const auto row = static_cast<ButtonType>(hit->row);
    select(row);
    // A hit that does not choose only moves the selection and leaves the event unhandled; a
    // choosing one is marked handled before its row is activated.
    if (!hit->choose) return;
    get_tree()->set_input_as_handled();
    activate(row);
}

void PauseMenu::_unhandled_input(const engine::InputEvent& event) {
    // The pages take their own input while shown.
    if (!visible() || is_settings_open()) return;
    engine::SceneTree* tree = get_tree();
    // leave does not hide the menu, so events can still arrive here; they are marked handled to
    // keep them from going further.
    if (leaving_) {
        tree->set_input_as_handled();
        return;
    }
    // Stick motion ends here whatever it yields, so an axis event is never tested as back or
    // confirm.
    if (event.type == engine::InputEventType::JOY_AXIS) {
        const int step = stick_.vertical_step(event);
        if (step != 0) select(static_cast<ButtonType>(list_->neighbour(step)));
        return;
    }
    if (MenuInput::is_back(event)) {
        tree->set_input_as_handled();
        close_menu();
    } else if (MenuInput::is_confirm(event)) {
        tree->set_input_as_handled();
        activate(current_menu_button());
    } else if (MenuInput::is_up(event)) {
        tree->set_input_as_handled();
        select(static_cast<ButtonType>(list_->neighbour(-1)));
    } else if (MenuInput::is_down(event)) {
        tree->set_input_as_handled();
        select(static_cast<ButtonType>(list_->neighbour(1)));
    }
}

}  // namespace game
