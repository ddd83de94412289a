#include "game/entities/gui/main_menu/main_menu.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/audio_library.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/platform/os/os.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/new_game_intro/new_game_intro.h"
#include "game/global/audio_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"
#include "game/global/storage.h"

namespace game {

namespace {
constexpr int SCREEN_W = 256;
constexpr int SCREEN_H = 224;
constexpr int SKY_BANDS = 8;
constexpr int SKYLINE_H = 48;
constexpr int STAR_COUNT = 40;
constexpr engine::real_t LOGO_Y = 38;
constexpr engine::real_t ROW_TOP = 98;
constexpr engine::real_t ROW_STEP = 18;
constexpr engine::real_t CURSOR_GAP = 6;
constexpr const char* MOVE_SOUND = "audio/ui/switch2";
constexpr const char* ACCEPT_SOUND = "audio/ui/Click sounds 5";

const engine::Color HIDDEN(1, 1, 1, 0);
}  // namespace

MainMenu::MainMenu() : engine::CanvasLayer("MainMenu") {
    set_layer(Game::GUI_LAYER);
    set_process_unhandled_input(true);
    build_backdrop();
    logo = create_child<engine::TextureRect>("Logo");
    logo->set_texture(engine::Assets::texture(gui_style::TITLE_LOGO));
    const engine::Vec2 logo_size(logo->texture().size());
    logo->set_rect({{std::floor((SCREEN_W - logo_size.x) / 2), LOGO_Y}, logo_size});
    rows_box_ = create_child<engine::Control>("Rows");
    rows_box_->set_rect({{0, ROW_TOP}, {SCREEN_W, SCREEN_H - ROW_TOP}});
    cursor_holder_ = rows_box_->create_child<engine::Control>("CursorHolder");
    cursor_ = cursor_holder_->create_child<engine::TextureRect>("Cursor");
    cursor_->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#cursor"));
    cursor_->set_size(engine::Vec2(cursor_->texture().size()));
    cursor_holder_->set_size(cursor_->size());
    intro = create_child<NewGameIntro>();
}

MainMenu::~MainMenu() = default;

void MainMenu::build_backdrop() {
    // A night sky darkening upwards in bands, a fixed scatter of stars, the city below.
    const int sky_h = SCREEN_H - SKYLINE_H + 8;
    const int band_h = (sky_h + SKY_BANDS - 1) / SKY_BANDS;
    for (int i = 0; i < SKY_BANDS; ++i) {
        auto* band = create_child<engine::ColorRect>("Sky");
        band->set_rect({{0, engine::real_t(i * band_h)}, {SCREEN_W, engine::real_t(band_h)}});
        band->set_color(gui_style::INK.lerp(gui_style::NIGHT, float(i) / float(SKY_BANDS - 1)));
    }
    uint32_t seed = 0x6d656b6bu;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < STAR_COUNT; ++i) {
        auto* star = create_child<engine::ColorRect>("Star");
        star->set_rect({{engine::real_t(next(SCREEN_W)), engine::real_t(next(sky_h - 24))}, {1, 1}});
        const uint32_t tone = next(8);
        star->set_color(tone == 0 ? gui_style::SKY : tone < 3 ? gui_style::SNOW : gui_style::MIST);
    }
    auto* skyline = create_child<engine::TextureRect>("Skyline");
    skyline->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#skyline"));
    skyline->set_rect({{0, engine::real_t(SCREEN_H - SKYLINE_H)}, {SCREEN_W, SKYLINE_H}});
}

void MainMenu::build_rows() {
    rows_ = {Row::NEW_GAME};
    if (Storage::get().check_section_exists(Storage::SaveSection::NEW_GAME)) {
        rows_.push_back(Row::CONTINUE);
    }
    rows_.push_back(Row::SETTINGS);
    // A browser tab is closed by the browser, not by the game.
    if (!engine::OS::has_feature("web")) rows_.push_back(Row::EXIT);
    for (size_t i = 0; i < rows_.size(); ++i) {
        auto* label = rows_box_->create_child<engine::Label>("Row");
        label->set_rect({{0, engine::real_t(i) * ROW_STEP}, {SCREEN_W, ROW_STEP}});
        label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
        row_labels_.push_back(label);
    }
}

void MainMenu::_ready() {
    build_rows();
    move_child(intro, get_child_count() - 1);
    refresh_texts();
    engine::TranslationServer::instance().locale_changed.connect(this, &MainMenu::refresh_texts);
    if (skip_intro) {
        finish_title_sequence();
        AudioManager& audio = AudioManager::get();
        if (Game* root = ServiceLocator::game_instance()) audio.play_music(root->main_music());
    } else {
        play_title_sequence();
    }
}

void MainMenu::refresh_texts() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        gui_style::style_label(*row_labels_[i], int(i) == selected_ ? gui_style::GOLD : gui_style::MIST);
        row_labels_[i]->set_text(engine::tr(ROW_KEYS[static_cast<size_t>(rows_[i])]));
    }
    place_cursor();
}

void MainMenu::play_title_sequence() {
    sequence_done_ = false;
    cursor_holder_->hide();
    const engine::Vec2 logo_end = logo->position();
    logo->set_position({logo_end.x, -logo->size().y});
    logo->set_modulate(HIDDEN);
    for (auto* label : row_labels_) label->set_modulate(HIDDEN);
    sequence_ = create_tween();
    gui_style::move(*sequence_, logo, logo_end, LOGO_DROP_SECONDS)
        ->set_trans(engine::TransitionType::BACK)
        ->set_ease(engine::EaseType::OUT);
    sequence_->parallel();
    gui_style::fade(*sequence_, logo, 1, LOGO_DROP_SECONDS / 2);
    for (size_t i = 0; i < row_labels_.size(); ++i) {
        if (i > 0) sequence_->parallel();
        gui_style::fade(*sequence_, row_labels_[i], 1, ROW_FADE_SECONDS)
            ->set_delay(ROW_STAGGER_SECONDS * double(i));
    }
    sequence_->tween_callback([this] { finish_title_sequence(); });
}

void MainMenu::finish_title_sequence() {
    if (sequence_) {
        sequence_->kill();
        sequence_.reset();
    }
    logo->set_position({logo->position().x, LOGO_Y});
    logo->set_modulate(engine::Color::WHITE);
    for (auto* label : row_labels_) label->set_modulate(engine::Color::WHITE);
    cursor_holder_->show();
    sequence_done_ = true;
    // The cursor nudges towards the selected row.
    auto bob = create_tween();
    bob->set_loops();
    gui_style::move(*bob, cursor_, engine::Vec2(2, 0), 0.35)->set_trans(engine::TransitionType::SINE);
    gui_style::move(*bob, cursor_, engine::Vec2(0, 0), 0.35)->set_trans(engine::TransitionType::SINE);
}

void MainMenu::select(int index) {
    if (rows_.empty()) return;
    const int count = static_cast<int>(rows_.size());
    selected_ = ((index % count) + count) % count;
    refresh_texts();
}

void MainMenu::place_cursor() {
    if (rows_.empty()) return;
    engine::Label* label = row_labels_[static_cast<size_t>(selected_)];
    const engine::real_t text_w = engine::real_t(label->measure_string(label->text()));
    const engine::real_t x = std::floor((SCREEN_W - text_w) / 2) - CURSOR_GAP - cursor_holder_->size().x;
    cursor_holder_->set_position({x, label->position().y + std::floor((ROW_STEP - cursor_holder_->size().y) / 2)});
}

void MainMenu::activate(Row row) {
    if (action_started_) return;
    if (row == Row::NEW_GAME) {
        run_task(start_new_game());
        return;
    }
    if (row != Row::EXIT) return;
    // The window and sound settings are stored on the way out; the root then stores the player.
    Storage::get().save_all_settings();
    if (Game* root = ServiceLocator::game_instance()) {
        root->on_close_request();
    } else if (is_inside_tree()) {
        get_tree()->quit(0);
    }
}

engine::Task MainMenu::start_new_game() {
    action_started_ = true;
    // A fresh record and no progress; settings and achievements stay.
    Storage& storage = Storage::get();
    storage.clear_player();
    storage.clear_level();
    storage.clear_pickables();
    storage.clear_npc();
    storage.save_all();
    storage.save(Storage::SaveSection::NEW_GAME, "is_new_game", true);
    if (!intro) {
        load_first_level();
        co_return;
    }
    // The menu fades to black under the intro's own panel, then the intro plays over it.
    intro->show();
    if (intro->fade_panel) intro->fade_panel->set_modulate(engine::Color(1, 1, 1, 0));
    co_await intro->start_fade_out();
    for (engine::Node* child : get_children()) {
        if (auto* item = dynamic_cast<engine::CanvasItem*>(child); item && child != intro) item->hide();
    }
    intro->on_finished.connect(this, [this] { load_first_level(); }, engine::CONNECT_ONE_SHOT);
    intro->run_task(intro->start());
}

void MainMenu::load_first_level() {
    SceneManager::get().load_level_by_index(SceneManager::Levels::Level1);
}

void MainMenu::play_ui_sound(const char* path) {
    AudioManager::get().play_audio(engine::AudioLibrary::get().load(path));
}

void MainMenu::_unhandled_input(const engine::InputEvent& event) {
    if (action_started_) return;
    // A pointer click is not a choice: the rows take keys and gamepad buttons only; a key
    // pressed with Alt, Ctrl or GUI is a desktop command (Alt+Enter), not one either.
    const bool accept = event.type != engine::InputEventType::MOUSE_BUTTON && !event.command_modifier &&
                        event.is_action_pressed(ACTION_ACCEPT);
    if (!sequence_done_) {
        if (accept) finish_title_sequence();
        return;
    }
    if (event.is_action_pressed(ACTION_UP, true)) {
        select(selected_ - 1);
        play_ui_sound(MOVE_SOUND);
    } else if (event.is_action_pressed(ACTION_DOWN, true)) {
        select(selected_ + 1);
        play_ui_sound(MOVE_SOUND);
    } else if (accept && !rows_.empty()) {
        play_ui_sound(ACCEPT_SOUND);
        activate(rows_[static_cast<size_t>(selected_)]);
    }
}

}  // namespace game
