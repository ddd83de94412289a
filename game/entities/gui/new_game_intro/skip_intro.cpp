/*
 * Drives a corner widget that turns a held action into a single skip signal. Input events only
 * wake it: they zero the idle time and fade it in. The per-frame step polls the same action, grows
 * the hold time and the bar, and emits once the hold is long enough. After that the finished flag
 * stops both paths for good. Device changes on the event bus swap the icon.
 */
#include "game/entities/gui/new_game_intro/skip_intro.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine//core/tween.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/render/assets.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"
#include "game/entities/gui/gui_style.h"
#include "game/global/event_bus.h"
#include "game/global/input_manager.h"
#include "game/global/service_locator.h"
#include "game/global/touch_controls.h"

namespace game {

namespace {
constexpr engine::real_t ICON_SIZE = 12;
constexpr engine::real_t BAR_W = 40;
constexpr engine::real_t BAR_H = 4;
constexpr double HOLD_SLACK_SEC = 1e-9;
}  // namespace

SkipIntro::SkipIntro() : engine::Control("SkipIntro") {
    // Right-aligned on a 256 wide screen: x is 256 - 40 - 12 - 10 = 194 and the width 56, so it
    // ends at 250.
    set_rect({{256 - BAR_W - ICON_SIZE - 10, 6}, {BAR_W + ICON_SIZE + 4, ICON_SIZE}});
    set_mouse_filter(engine::MouseFilter::IGNORE);
    set_process_unhandled_input(true);
    icon_sprite = create_child<engine::TextureRect>("Icon");
    icon_sprite->set_rect({{0, 0}, {ICON_SIZE, ICON_SIZE}});
    bar_back_ = create_child<engine::ColorRect>("Bar");
    bar_back_->set_rect({{ICON_SIZE + 4, (ICON_SIZE - BAR_H) / 2}, {BAR_W, BAR_H}});
    bar_back_->set_color(gui_style::SLATE);
    bar_fill_ = bar_back_->create_child<engine::ColorRect>("Fill");
    bar_fill_->set_color(gui_style::GOLD);
    // Starts transparent instead of hidden, because both input and frame steps give up when the
    // node is not visible in the tree.
    set_modulate(engine::Color(1, 1, 1, 0));
}

SkipIntro::~SkipIntro() = default;

void SkipIntro::_ready() {
    set_progress(0.0);
    if (icon_sprite) {
        if (auto* bus = EventBus::instance()) bus->input_on_device_changed.connect(this, &SkipIntro::apply_icon);
        const InputManager* input = ServiceLocator::input_manager_instance();
        // The signal reports only later changes, so the current device is applied once by hand.
        apply_icon(input && input->is_gamepad);
    }
}

void SkipIntro::_exit_tree() {
    if (auto* bus = EventBus::instance()) bus->input_on_device_changed.disconnect_owner(this);
}

void SkipIntro::apply_icon(bool is_gamepad) {
    if (!icon_sprite) return;
    const std::string& path = is_gamepad ? gamepad_icon : keyboard_icon;
    // An empty path keeps the texture already set.
    if (!path.empty()) icon_sprite->set_texture(engine::Assets::texture(path));
    const TouchControls* touch = TouchControls::instance();
    icon_sprite->set_visible(!(touch && touch->is_touch_input()));
}

void SkipIntro::set_progress(double value) {
    progress_ = std::clamp(value, 0.0, 100.0);
    // The fill is resized in proportion: at 50 it is 40 * 50 / 100 = 20 pixels wide.
    bar_fill_->set_rect({{0, 0}, {engine::real_t(BAR_W * progress_ / 100.0), BAR_H}});
}

void SkipIntro::fade_to(float alpha) {
    // The running fade is stopped first, so that two tweens never pull the alpha in different
    // directions.
    if (fade_) fade_->kill();
    fade_ = create_tween();
    gui_style::fade(*fade_, this, alpha, FADE_SECONDS);
}

void SkipIntro::_unhandled_input(const engine::InputEvent&) {
    if (is_finished_ || !is_visible_in_tree()) return;
    const engine::Input* input = get_tree() ? &get_tree()->input() : nullptr;
    if (!input || !input->is_action_pressed(SKIP_ACTION)) return;
    show_timer_ = 0.0;
    fade_to(1.0f);
}

void SkipIntro::_process(double delta_sec) {
    if (is_finished_) return;
    if (!is_visible_in_tree()) {
        is_skip_pressed_ = false;
        hold_timer_ = 0.0;
        show_timer_ = 0.0;
        set_progress(0.0);
        return;
    }
    const engine::Input* input = get_tree() ? &get_tree()->input() : nullptr;
    is_skip_pressed_ = input && input->is_action_pressed(SKIP_ACTION);
    if (is_skip_pressed_) {
        hold_timer_ += delta_sec;
        // Frame steps of 1/60 s add up to a hair under 3 s after 180 frames: a nanosecond's
        // slack lets the hold end on the frame it is due.
        const bool held_long_enough = hold_timer_ + HOLD_SLACK_SEC >= hold_time;
        // The division runs only while the hold falls short of hold_time, so a hold_time of 0
        // gives a full bar at once and never divides by zero.
        set_progress(held_long_enough ? 100.0 : hold_timer_ / hold_time * 100.0);
        if (held_long_enough) {
            // Set before emitting, so a listener already sees the widget as finished and no later
            // frame can emit again.
            is_finished_ = true;
            skip_intro_signal.emit();
            return;
        }
    } else {
        hold_timer_ = 0.0;
        set_progress(0.0);
        // Idle time grows only while the action is up; a hold leaves it unchanged, so a long hold
        // does not use up the showing time.
        show_timer_ += delta_sec;
    }
    if (show_timer_ >= show_time) fade_to(0.0f);
}

}  // namespace game
