/*
 * Runs the in-level HUD: health, weapon, energy, coins, timer, cut-scene bars, the upgrades panel
 * and the opening fade. The constructor builds the controls, since `_ready` styles them, collects
 * the health segments and connects the event bus. From then on bus signals drive the display,
 * `_process` refreshes only the timer, and `_input` decides whether a press opens a panel. Health
 * is kept as a count of its own, changed by the amounts signalled. Each running effect keeps its
 * tween so that a new one can kill it first.
 */
#include "game/entities/gui/level_ui/gui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/input/input_event.h"
#include "engine/io/translation_server.h"
#include "engine/render/animation.h"
#include "engine/render/animation_player.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/game/game.h"
#include "game/entities/dialog_system/update_informer.h"
#include "game/entities/gui/gui_style.h"
#include "game/entities/gui/level_ui/pause_menu.h"
#include "game/entities/gui/level_ui/updates_menu.h"
#include "game/entities/gui/run_summary/run_summary.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/weapons/weapon.h"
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
// Centred: 24 pixels are left at each side and 30 above and below.
constexpr engine::Rect2 UPGRADES_RECT{24, 30, 208, 164};
const engine::Color DIM(0.10f, 0.11f, 0.17f, 0.7f);
// Top-left: a framed box with the weapon icon at its left, the health segments to its right and
// the energy bar under them.
constexpr engine::Vec2 STATUS_POSITION{3, 3};
// This and the positions below count from the corner of the status panel, not of the screen. The
// 12x12 icon sits 3 pixels inside this 18x18 box.
constexpr engine::Rect2 WEAPON_BOX{3, 3, 18, 18};
constexpr engine::Vec2 WEAPON_ICON_POSITION{6, 6};
constexpr engine::Vec2 SEGMENTS_POSITION{24, 3};
constexpr engine::Vec2 SEGMENT_SIZE{4, 8};
// A segment is 4 pixels wide, plus a gap of one.
constexpr engine::real_t SEGMENT_STEP = 5;
constexpr engine::Vec2 BOLT_POSITION{24, 13};
constexpr engine::real_t ENERGY_BAR_X = 32;
constexpr engine::real_t ENERGY_BAR_Y = 15;
constexpr engine::real_t ENERGY_BAR_H = 4;
// The timer sits in the middle of the top edge, between the status box and the coins.
constexpr engine::Rect2 RUN_TIMER_RECT{128, 4, 64, 16};
// The weapon icon hops up and settles back when the weapon changes.
constexpr double WEAPON_CHANGE_SEC = 0.3;
// The upgrade notice, under the status box.
constexpr engine::Vec2 INFORMER_POSITION{28, 32};
constexpr engine::real_t WEAPON_HOP_PX = 3;
}  // namespace

GUI::GUI() : engine::CanvasLayer("GUI") {
    set_layer(Game::GUI_LAYER);
    // The panel's own toggle must still be heard while it holds the game paused.
    set_process_mode(engine::ProcessMode::ALWAYS);
    set_process_input(true);

    // The weapon animation finds its icon by the path Gameplay/Status/Weapon, so this name and the
    // two below it must match that track.
    gameplay_group = create_child<engine::Control>("Gameplay");
    gameplay_group->set_rect({{0, 0}, {256, 224}});
    gameplay_group->set_mouse_filter(engine::MouseFilter::IGNORE);
    build_gameplay_group();
    run_timer_label = create_child<engine::Label>("RunTimer");
    run_timer_label->set_rect(RUN_TIMER_RECT);
    run_timer_label->set_horizontal_alignment(engine::HorizontalAlignment::CENTER);
    run_timer_label->hide();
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
    updates_menu = panel->create_child<UpdatesMenu>();
    // The menu starts under the rule at y 25 and takes the remaining 136 pixels of the panel.
    updates_menu->set_rect({{0, 28}, {UPGRADES_RECT.size.x, UPGRADES_RECT.size.y - 28}});
    update_informer = create_child<UpdateInformer>();
    update_informer->set_position(INFORMER_POSITION);

    money_counter = gui_style::add_panel(this, COUNTER_RECT, gui_style::INK);
    money_counter->set_name("MoneyCounter");
    auto* coin = money_counter->create_child<engine::TextureRect>("Coin");
    coin->set_texture(engine::Assets::texture(std::string(gui_style::UI_SHEET) + "#coin"));
    coin->set_rect({{4, 4}, engine::Vec2(coin->texture().size())});
    money_label = money_counter->create_child<engine::Label>("Count");
    money_label->set_rect({{16, 1}, {COUNTER_RECT.size.x - 20, 16}});
    money_label->set_horizontal_alignment(engine::HorizontalAlignment::RIGHT);
    money_label->set_text("0");

    // Loops over the addresses of the two members so that both bars are built alike and stored in
    // their own field. Being created after the counter and the gameplay group, they are drawn over
    // them.
    for (engine::Control** bar : {&cutscene_top_bar, &cutscene_bottom_bar}) {
        auto* rect = create_child<engine::ColorRect>(bar == &cutscene_top_bar ? "CutsceneTopBar" : "CutsceneBottomBar");
        rect->set_color(engine::Color(0, 0, 0, 1));
        rect->set_mouse_filter(engine::MouseFilter::IGNORE);
        *bar = rect;
    }
    // Height 0 also hides both bars, so none shows before the first cut scene.
    set_cutscene_bar_height(0);

    pause_menu = create_child<PauseMenu>();

    // Last, so it covers everything the HUD draws.
    auto* cover = create_child<engine::ColorRect>("Fade");
    cover->set_rect({{0, 0}, SCREEN_SIZE});
    // Opaque from construction, so the level stays covered until the fade in `_ready` clears it.
    cover->set_color(engine::Color(0, 0, 0, 1));
    cover->set_mouse_filter(engine::MouseFilter::IGNORE);
    fade_texture = cover;
}

GUI::~GUI() = default;

// Builds the status box to fit the player's maximum health as it stands now. The number of
// segments is fixed here; later signals only light or dim them. Without player data the fields
// keep the values they already had.
void GUI::build_gameplay_group() {
    if (Global* global = Global::instance(); global && global->player_data) {
        // The maximum is raised to at least 0 first because `std::clamp` needs an upper bound that
        // is not below the lower one.
        ui_max_health = std::max(0, global->player_data->max_health);
        ui_current_health = std::clamp(global->player_data->current_health, 0, ui_max_health);
    }
    const std::string sheet = std::string(gui_style::UI_SHEET) + "#";
    // The last segment needs no gap after it: 8 segments take 5 * 8 - 1 = 39 pixels.
    const engine::real_t segments_w = SEGMENT_STEP * engine::real_t(ui_max_health) - 1;
    // The box never gets narrower than 64 pixels of content, which keeps room for the energy bar.
    // With 8 segments it is 24 + 64 + 3 = 91 wide, with 16 it is 24 + 79 + 3 = 106; the height is
    // 24 either way.
    const engine::Vec2 status_size{SEGMENTS_POSITION.x + std::max<engine::real_t>(segments_w, 64) + 3,
                                   WEAPON_BOX.position.y * 2 + WEAPON_BOX.size.y};
    engine::Control* status = gui_style::add_panel(gameplay_group, {STATUS_POSITION, status_size}, gui_style::INK);
    status->set_name("Status");

    auto* weapon_box = status->create_child<engine::ColorRect>("WeaponBox");
    weapon_box->set_rect(WEAPON_BOX);
    weapon_box->set_color(gui_style::SLATE);
    weapon_texture_rect = status->create_child<engine::TextureRect>("Weapon");
    weapon_texture_rect->set_rect({WEAPON_ICON_POSITION, {12, 12}});

    // The empty slots under the segments show what a lost segment leaves.
    auto* slots = status->create_child<engine::Control>("HealthSlots");
    slots->set_position(SEGMENTS_POSITION);
    hitpoins_container = status->create_child<engine::Control>("Hitpoints");
    hitpoins_container->set_position(SEGMENTS_POSITION);
    hitpoins_container->set_size({segments_w, SEGMENT_SIZE.y});
    const engine::Texture empty = engine::Assets::texture(sheet + "hp_empty");
    const engine::Texture full = engine::Assets::texture(sheet + "hp_full");
    for (int i = 0; i < ui_max_health; ++i) {
        const engine::Rect2 rect{{SEGMENT_STEP * engine::real_t(i), 0}, SEGMENT_SIZE};
        auto* slot = slots->create_child<engine::TextureRect>("Slot");
        slot->set_texture(empty);
        slot->set_rect(rect);
        auto* segment = hitpoins_container->create_child<engine::TextureRect>("Segment");
        segment->set_texture(full);
        segment->set_rect(rect);
    }

    auto* bolt = status->create_child<engine::TextureRect>("EnergyBolt");
    bolt->set_texture(engine::Assets::texture(sheet + "energy_bolt"));
    bolt->set_rect({BOLT_POSITION, engine::Vec2(bolt->texture().size())});
    auto* frame = status->create_child<engine::ColorRect>("EnergyFrame");
    // One pixel larger than the bar on every side. In a 91-pixel box the frame runs from x 31 to
    // 88 and the bar from 32 to 87.
    frame->set_rect({{ENERGY_BAR_X - 1, ENERGY_BAR_Y - 1}, {status_size.x - ENERGY_BAR_X - 2, ENERGY_BAR_H + 2}});
    frame->set_color(gui_style::STEEL);
    energy_progress_bar = status->create_child<engine::ProgressBar>("Energy");
    energy_progress_bar->set_rect({{ENERGY_BAR_X, ENERGY_BAR_Y}, {status_size.x - ENERGY_BAR_X - 4, ENERGY_BAR_H}});
    energy_progress_bar->background_color = gui_style::INK;
    energy_progress_bar->fill_color = engine::Color::from_rgba8(0x41, 0xa6, 0xf6);
    energy_progress_bar->highlight_color = gui_style::SKY;
    // Shown full until the first energy signal arrives.
    energy_progress_bar->set_value(energy_progress_bar->max_value());

    animator = create_child<engine::AnimationPlayer>("Animator");
    build_weapon_change_animation();
}

// Adds the hop as a value track: up 3 pixels in the first 0.1 s, back down by 0.3 s.
void GUI::build_weapon_change_animation() {
    auto hop = std::make_shared<engine::Animation>(WEAPON_CHANGE_SEC);
    const int track = hop->add_value_track("Gameplay/Status/Weapon", [](engine::Node& node, const engine::Variant& y) {
        if (auto* icon = dynamic_cast<engine::TextureRect*>(&node)) {
            // The key value is a height above the resting place, so it is subtracted. Setting the
            // position from the constant, not from the current one, keeps an interrupted hop from
            // shifting the icon for good.
            icon->set_position({WEAPON_ICON_POSITION.x, WEAPON_ICON_POSITION.y - engine::real_t(y.as_real())});
        }
    });
    hop->insert_value_key(track, 0.0, 0.0, engine::TransitionType::SINE, engine::EaseType::OUT);
    hop->insert_value_key(track, WEAPON_CHANGE_SEC / 3, double(WEAPON_HOP_PX), engine::TransitionType::SINE,
                          engine::EaseType::IN);
    hop->insert_value_key(track, WEAPON_CHANGE_SEC, 0.0);
    animator->add_animation(WEAPON_CHANGE_ANIMATION, std::move(hop));
}

void GUI::_ready() {
    // From here on other code can reach the HUD through the locator.
    ServiceLocator::get().GUIInstance = this;
    gui_style::style_label(*updates_title_, gui_style::GOLD);
    updates_title_->set_text(engine::tr(TEXT_KEYS[0]));
    gui_style::style_label(*money_label, gui_style::GOLD);
    if (run_timer_label) gui_style::style_label(*run_timer_label, gui_style::SNOW);
    if (Global* global = Global::instance(); global && global->player_data) {
        // Sets the text only; the counter itself stays hidden until a signal asks for it.
        set_money_count(global->player_data->current_coins);
    }
    updates_menu_container->hide();
    money_counter->hide();
    energy_progress_bar->set_modulate(engine::Color::WHITE);
    for (engine::Node* child : hitpoins_container->get_children()) {
        // `bars` holds plain pointers to the segments in creation order, left to right, so an
        // index is also a health point. It must be filled before the first `light_segments` call,
        // which does nothing on an empty list.
        if (auto* segment = dynamic_cast<engine::CanvasItem*>(child)) bars.push_back(segment);
    }
    // With 5 of 8 points, segments 0 to 4 are lit and 5 to 7 are made transparent.
    light_segments(0, ui_current_health, true);
    light_segments(ui_current_health, ui_max_health, false);
    update_run_timer();
    EventBus& bus = EventBus::get();
    // The signal carries a second argument that the HUD has no use for, hence the lambda.
    bus.on_player_take_damage.connect(this, [this](int amount, const std::string&) { on_take_damage(amount); });
    bus.on_player_take_heal.connect(this, &GUI::on_take_heal);
    bus.on_player_energy_changed.connect(this, &GUI::on_energy_changed);
    bus.on_player_energy_max_changed.connect(this, &GUI::on_energy_max_changed);
    bus.on_player_energy_low.connect(this, &GUI::on_energy_low);
    bus.on_player_weapon_changed.connect(this, &GUI::on_weapon_changed);
    bus.ui_show_money_counter.connect(this, &GUI::show_money_counter);
    bus.ui_hide_money_counter.connect(this, &GUI::hide_money_counter);
    bus.ui_show_money_counter_with_timeout.connect(this, &GUI::show_money_counter_with_timeout);
    bus.on_player_money_count_changed.connect(this, &GUI::set_money_count);
    bus.ui_on_cutscene_start.connect(this, [this] {
        // Set at once, not when the bars arrive, so `_input` ignores presses from the first frame
        // of the cut scene.
        is_cut_scene_show_ = true;
        move_cutscene_bars(CUTSCENE_BAR_HEIGHT, CUTSCENE_BARS_IN_SEC);
    });
    bus.ui_on_cutscene_end.connect(this, [this] {
        is_cut_scene_show_ = false;
        move_cutscene_bars(0, CUTSCENE_BARS_OUT_SEC);
    });
    // The cover goes on fading while the game is paused, like the level's own cover, so that a
    // level paused as it starts does not stay black.
    auto opening = create_tween();
    gui_style::fade(*opening, fade_texture, 0, OPENING_FADE_SEC);
    opening->tween_callback([this] {
        fade_texture->hide();
        // Until this runs, `_input` ignores every press.
        is_fade_running_ = false;
    });
}

float GUI::cutscene_bar_height() const { return cutscene_top_bar->size().y; }

void GUI::set_cutscene_bar_height(float height) {
    cutscene_top_bar->set_rect({{0, 0}, {SCREEN_SIZE.x, height}});
    // Grows upwards from the bottom edge: a height of 20 puts its top at y 204.
    cutscene_bottom_bar->set_rect({{0, SCREEN_SIZE.y - height}, {SCREEN_SIZE.x, height}});
    cutscene_top_bar->set_visible(height > 0);
    cutscene_bottom_bar->set_visible(height > 0);
}

void GUI::move_cutscene_bars(float height, double seconds) {
    // Two live tweens would both set the height. The new one starts from the present height, so a
    // cut scene that ends while the bars are still coming in turns them back from where they are.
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

int GUI::lit_segment_count() const {
    // Counts what is on screen, by alpha, not the stored health.
    return int(std::count_if(bars.begin(), bars.end(), [](const engine::CanvasItem* bar) { return bar->modulate().a > 0; }));
}

// Changes the segments from `from` up to but not including `to`. Both ends are limited to the
// list, and an empty or reversed range changes nothing.
void GUI::light_segments(int from, int to, bool lit) {
    const int count = int(bars.size());
    for (int i = std::max(from, 0); i < std::min(to, count); ++i) {
        bars[size_t(i)]->set_modulate(engine::Color(1, 1, 1, lit ? 1.0f : 0.0f));
    }
}

// Only the lost segments are touched: 5 points minus 2 leaves 3 and dims segments 3 and 4. Damage
// beyond the remaining health stops at 0.
void GUI::on_take_damage(int amount) {
    const int old_count = ui_current_health;
    ui_current_health = std::clamp(old_count - amount, 0, ui_max_health);
    light_segments(ui_current_health, old_count, false);
}

void GUI::on_take_heal(int amount) {
    const int old_count = ui_current_health;
    // Healing past the maximum is cut off: 7 plus 3 with a maximum of 8 gives 8 and lights segment
    // 7 alone.
    ui_current_health = std::clamp(old_count + amount, 0, ui_max_health);
    light_segments(old_count, ui_current_health, true);
}

void GUI::on_energy_changed(double value, double max_value) {
    // The maximum goes first so that the value is set against the new scale.
    energy_progress_bar->set_max_value(max_value);
    energy_progress_bar->set_value(value);
}

void GUI::on_energy_max_changed(double max_value) { energy_progress_bar->set_max_value(max_value); }

// Starts or stops the blinking of the energy bar. The old tween is killed in both cases, so
// repeated low signals do not stack.
void GUI::on_energy_low(bool low) {
    if (energy_tween) {
        energy_tween->kill();
        energy_tween.reset();
    }
    // A blink can be stopped halfway, so the bar is made opaque again before returning or starting
    // anew.
    energy_progress_bar->set_modulate(engine::Color::WHITE);
    if (!low) return;
    energy_tween = create_tween();
    energy_tween->set_loops();
    energy_tween->set_pause_mode(engine::TweenPauseMode::STOP);
    // One loop is a fade down and a fade back up, which lets the blink repeat without a jump.
    gui_style::fade(*energy_tween, energy_progress_bar, ENERGY_BLINK_ALPHA, ENERGY_BLINK_HALF_SEC);
    gui_style::fade(*energy_tween, energy_progress_bar, 1.0f, ENERGY_BLINK_HALF_SEC);
}

void GUI::on_weapon_changed(Global::WeaponType, Weapon* weapon) {
    // Without a weapon the old icon stays, but the hop still plays.
    if (weapon) weapon_texture_rect->set_texture(weapon->sprite);
    // Stopped first so that a change within the 0.3 s of the last hop starts the hop from the
    // beginning.
    animator->stop();
    animator->play(WEAPON_CHANGE_ANIMATION);
}

void GUI::_process(double) { update_run_timer(); }

// Called every frame, but writes the text only when the whole second shown has changed.
void GUI::update_run_timer() {
    if (!run_timer_label) return;
    if (!Global::get().run_timer_enabled) {
        if (run_timer_label->visible()) run_timer_label->hide();
        return;
    }
    run_timer_label->show();
    const PlayerData* record = Global::get().player_data.get();
    // Rounds to the nearest second: 59.4 shows as 59 and 59.5 as 60. Without a player record the
    // time is 0.
    const int seconds = record ? int(std::lround(record->run_time_sec)) : 0;
    if (seconds == shown_run_time_) return;
    shown_run_time_ = seconds;
    run_timer_label->set_text(RunSummary::format_time(seconds));
    ++run_timer_writes_;
}

bool GUI::is_pause_menu_visible() const { return pause_menu && pause_menu->is_open(); }

// Presses are ignored during a cut scene, the opening fade or an input lock. The upgrades panel is
// tried first; if the press opens it, `takes_pause_press` then refuses, so one press cannot open
// both.
void GUI::_input(const engine::InputEvent& event) {
    if (is_cut_scene_show_ || is_fade_running_ || Global::get().input_locked()) return;
    if (takes_updates_menu_press(event)) toggle_updates_menu();
    const Player* hero = ServiceLocator::player_instance();
    // Stands after the upgrades toggle, so a dead hero holds back only the pause menu. Loading is
    // tested for both, by the toggle's own check as well.
    if ((hero && hero->is_dead) || SceneManager::get().is_loading) return;
    if (takes_pause_press(event)) {
        // Marked as handled before the menu opens, so the same press is not passed on as input to
        // it.
        if (is_inside_tree()) get_tree()->set_input_as_handled();
        pause_menu->open_menu();
    }
}

bool GUI::takes_pause_press(const engine::InputEvent& event) const {
    if (!event.is_action_pressed(ACTION_PAUSE) || is_updates_menu_open() || is_pause_menu_visible()) return false;
    // A tree that is already paused was paused by something else, so the menu stays closed.
    return !(is_inside_tree() && get_tree()->paused());
}

bool GUI::takes_updates_menu_press(const engine::InputEvent& event) const {
    if (!event.is_action_pressed(ACTION_UPDATES_MENU) || is_pause_menu_visible()) return false;
    if (SceneManager::get().is_loading) return false;
    // Paused with the panel closed: the pause belongs to someone else, who will lift it.
    if (!is_updates_menu_open() && is_inside_tree() && get_tree()->paused()) return false;
    const InputManager* inputs = ServiceLocator::input_manager_instance();
    // A press that is part of a Windows key shortcut is not meant for the game. Without an input
    // manager the press is accepted.
    return !(inputs && inputs->is_win_shortcut(event));
}

void GUI::set_gameplay_hud_visible(bool visible) {
    // Hides the status box only; the coins, the timer and the panels are not children of this
    // group.
    if (gameplay_group) gameplay_group->set_visible(visible);
}

// The container's visibility is the only record of the panel being open.
bool GUI::is_updates_menu_open() const { return updates_menu_container->visible(); }

// Flips the panel, tells the bus, and pauses or resumes the game to match. The coin counter is
// shown and hidden through the bus, which leads back to this class's own handlers.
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
    // Closing lifts the pause outright. That is the panel's own pause, because
    // `takes_updates_menu_press` does not let it open in a tree that is already paused.
    if (is_inside_tree()) get_tree()->set_paused(open);
}

void GUI::stop_money_fade() {
    if (money_fade_) {
        money_fade_->kill();
        money_fade_.reset();
    }
    // A killed fade leaves the counter partly transparent, so full opacity is restored here.
    money_counter->set_modulate(engine::Color::WHITE);
}

void GUI::show_money_counter() {
    stop_money_fade();
    money_counter->show();
}

void GUI::hide_money_counter(double timeout) {
    stop_money_fade();
    money_fade_ = create_tween();
    money_fade_->set_pause_mode(engine::TweenPauseMode::STOP);
    // `timeout` is the length of the fade, not a wait before it: with 2 s the counter is half
    // transparent after 1 s.
    gui_style::fade(*money_fade_, money_counter, 0, timeout);
    money_fade_->tween_callback([this] {
        money_counter->hide();
        // Made opaque again once hidden, ready for the next showing.
        money_counter->set_modulate(engine::Color::WHITE);
        money_fade_.reset();
    });
}

void GUI::show_money_counter_with_timeout(double timeout) {
    // Showing first cancels a fade in progress and makes the counter visible, so the new fade
    // starts from full opacity.
    show_money_counter();
    hide_money_counter(timeout);
}

void GUI::set_money_count(int value) { money_label->set_text(std::to_string(value)); }

}  // namespace game
