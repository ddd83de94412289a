#include "game/entities/gui/level_ui/gui.h"

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/level_ui/pause_menu.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/input_manager.h"
#include "game/global/scene_manager.h"
#include "game/global/service_locator.h"

namespace game {

namespace {
constexpr engine::Vec2 SCREEN_SIZE{256, 224};
// Top-right corner: a framed box with the coin icon and the count (up to five digits).
constexpr engine::Rect2 COUNTER_RECT{194, 4, 58, 18};
constexpr engine::Rect2 UPGRADES_RECT{24, 30, 208, 164};
const engine::Color DIM(0.10f, 0.11f, 0.17f, 0.7f);
}  // namespace

GUI::GUI() : engine::CanvasLayer("GUI") {
    set_layer(Game::GUI_LAYER);
    // The panel's own toggle must still be heard while it holds the game paused.
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_process_unhandled_input(true);

    gameplay_group = create_child<engine::Control>("Gameplay");
    gameplay_group->set_rect({{0, 0}, {256, 224}});
    gameplay_group->set_mouse_filter(engine::MouseFilter::IGNORE);
    updates_menu_container = create_child<engine::Control>("UpdatesMenu");
    updates_menu_container->set_rect({{0, 0}, SCREEN_SIZE});
    auto* dim = updates_menu_container->create_child<engine::ColorRect>("Dim");
    dim->set_rect({{0, 0}, SCREEN_SIZE});
    dim->set_color(DIM);
    engine::Control* panel = gui_style::add_panel(updates_menu_container, UPGRADES_RECT, gui_style::INK);
    updates_title_ = panel->create_child<engine::Label>("Title");
    updates_title_->set_rect({{0, 6}, {UPGRADES_RECT.size.x, 16}});
    updates_title_->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    auto* rule = panel->create_child<engine::ColorRect>("Rule");
    rule->set_rect({{8, 25}, {UPGRADES_RECT.size.x - 16, 1}});
    rule->set_color(gui_style::SLATE);

    money_counter = gui_style::add_panel(this, COUNTER_RECT, gui_style::INK);
    money_counter->set_name("MoneyCounter");
    auto* coin = money_counter->create_child<engine::TextureRect>("Coin");
    coin->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#coin"));
    coin->set_rect({{4, 4}, engine::Vec2(coin->texture().size())});
    money_label = money_counter->create_child<engine::Label>("Count");
    money_label->set_rect({{16, 1}, {COUNTER_RECT.size.x - 20, 16}});
    money_label->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
    money_label->set_text("0");

    for (engine::Control** bar : {&cutscene_top_bar, &cutscene_bottom_bar}) {
        auto* rect = create_child<engine::ColorRect>(bar == &cutscene_top_bar ? "CutsceneTopBar" : "CutsceneBottomBar");
        rect->set_color(engine::Color(0, 0, 0, 1));
        rect->set_mouse_filter(engine::MouseFilter::IGNORE);
        *bar = rect;
    }
    set_cutscene_bar_height(0);

    pause_menu = create_child<PauseMenu>();

    // Last, so it covers everything the HUD draws.
    auto* cover = create_child<engine::ColorRect>("Fade");
    cover->set_rect({{0, 0}, SCREEN_SIZE});
    cover->set_color(engine::Color(0, 0, 0, 1));
    cover->set_mouse_filter(engine::MouseFilter::IGNORE);
    fade_texture = cover;
}

GUI::~GUI() = default;

void GUI::_ready() {
    ServiceLocator::get().GUIInstance = this;
    gui_style::style_label(*updates_title_, gui_style::GOLD);
    updates_title_->set_text(engine::tr(TEXT_KEYS[0]));
    gui_style::style_label(*money_label, gui_style::GOLD);
    updates_menu_container->hide();
    money_counter->hide();
    EventBus& bus = EventBus::get();
    bus.ui_show_money_counter.connect(this, &GUI::show_money_counter);
    bus.ui_hide_money_counter.connect(this, &GUI::hide_money_counter);
    bus.ui_show_money_counter_with_timeout.connect(this, &GUI::show_money_counter_with_timeout);
    bus.on_player_money_count_changed.connect(this, &GUI::set_money_count);
    bus.ui_on_cutscene_start.connect(this, [this] {
        is_cut_scene_show_ = true;
        move_cutscene_bars(CUTSCENE_BAR_HEIGHT, CUTSCENE_BARS_IN_SEC);
    });
    bus.ui_on_cutscene_end.connect(this, [this] {
        is_cut_scene_show_ = false;
        move_cutscene_bars(0, CUTSCENE_BARS_OUT_SEC);
    });
    auto opening = create_tween();
    gui_style::fade(*opening, fade_texture, 0, OPENING_FADE_SEC);
    opening->tween_callback([this] {
        fade_texture->hide();
        is_fade_running_ = false;
    });
}

float GUI::cutscene_bar_height() const { return cutscene_top_bar->size().y; }

void GUI::set_cutscene_bar_height(float height) {
    cutscene_top_bar->set_rect({{0, 0}, {SCREEN_SIZE.x, height}});
    cutscene_bottom_bar->set_rect({{0, SCREEN_SIZE.y - height}, {SCREEN_SIZE.x, height}});
    cutscene_top_bar->set_visible(height > 0);
    cutscene_bottom_bar->set_visible(height > 0);
}

void GUI::move_cutscene_bars(float height, double seconds) {
    if (bars_tween_) bars_tween_->kill();
    bars_tween_ = create_tween();
    // The HUD itself runs while paused (its panel closes the pause); its bars do not.
    bars_tween_->set_pause_mode(engine::TweenPauseMode::STOP);
    bars_tween_
        ->tween_method<float>([this](const float& h) { set_cutscene_bar_height(h); }, cutscene_bar_height(), height,
                              seconds, this)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::IN_OUT);
}

void GUI::_unhandled_input(const engine::InputEvent& event) {
    if (takes_pause_press(event)) {
        get_tree()->set_input_as_handled();
        pause_menu->open_menu();
        return;
    }
    if (takes_updates_menu_press(event)) toggle_updates_menu();
}

bool GUI::takes_pause_press(const engine::InputEvent& event) const {
    if (!event.is_action_pressed(ACTION_PAUSE) || pause_menu->is_open()) return false;
    if (is_cut_scene_show_ || is_fade_running_ || is_updates_menu_open()) return false;
    if (Global::get().input_locked() || SceneManager::get().is_loading) return false;
    return !(is_inside_tree() && get_tree()->paused());
}

bool GUI::takes_updates_menu_press(const engine::InputEvent& event) const {
    if (!event.is_action_pressed(ACTION_UPDATES_MENU)) return false;
    if (is_cut_scene_show_ || is_fade_running_) return false;
    if (Global::get().input_locked() || SceneManager::get().is_loading) return false;
    // Paused with the panel closed: the pause belongs to someone else, who will lift it.
    if (!is_updates_menu_open() && is_inside_tree() && get_tree()->paused()) return false;
    const InputManager* inputs = ServiceLocator::input_manager_instance();
    return !(inputs && inputs->is_win_shortcut(event));
}

void GUI::set_gameplay_hud_visible(bool visible) {
    if (gameplay_group) gameplay_group->set_visible(visible);
}

bool GUI::is_updates_menu_open() const { return updates_menu_container->visible(); }

void GUI::toggle_updates_menu() {
    const bool open = !is_updates_menu_open();
    updates_menu_container->set_visible(open);
    EventBus& bus = EventBus::get();
    bus.ui_show_update_menu.emit(open);
    if (open) {
        bus.ui_show_money_counter.emit();
    } else {
        bus.ui_hide_money_counter.emit(0.0);
    }
    if (is_inside_tree()) get_tree()->set_paused(open);
}

void GUI::stop_money_fade() {
    if (money_fade_) {
        money_fade_->kill();
        money_fade_.reset();
    }
    money_counter->set_modulate(engine::Color::WHITE);
}

void GUI::show_money_counter() {
    stop_money_fade();
    money_counter->show();
}

void GUI::hide_money_counter(double timeout) {
    stop_money_fade();
    money_fade_ = create_tween();
    gui_style::fade(*money_fade_, money_counter, 0, timeout);
    money_fade_->tween_callback([this] {
        money_counter->hide();
        money_counter->set_modulate(engine::Color::WHITE);
        money_fade_.reset();
    });
}

void GUI::show_money_counter_with_timeout(double timeout) {
    show_money_counter();
    hide_money_counter(timeout);
}

void GUI::set_money_count(int value) { money_label->set_text(std::to_string(value)); }

}  // namespace game
