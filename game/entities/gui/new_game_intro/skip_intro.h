#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

namespace engine {
class ColorRect;
class InputEvent;
class TextureRect;
class Tween;
}  // namespace engine

namespace game {

// Hold-to-skip widget of the intro and the credits: holding "dialog_skip" for `hold_time`
// seconds fills its bar and emits `skip_intro_signal` once; letting go empties the bar. It shows
// itself fully when the action is pressed and fades away after `show_time` seconds without it.
// While its scene is hidden it ignores the action and keeps its timers at 0.
class SkipIntro : public engine::Control {
public:
    static constexpr const char* SKIP_ACTION = "dialog_skip";
    static constexpr double FADE_SECONDS = 0.5;

    SkipIntro();
    ~SkipIntro() override;

    // Emitted once, when the bar is full.
    engine::Signal<> skip_intro_signal;

    // Seconds the widget stays fully shown after the action; seconds the action must be held.
    double show_time = 1.5;
    double hold_time = 3.0;
    engine::TextureRect* icon_sprite = nullptr;
    std::string keyboard_icon = "sprites/ui/icons/keyboard/keyboard_escape";
    std::string gamepad_icon = "sprites/ui/icons/gamepad/xbox_button_start";

    // The bar's fill, 0 to 100.
    double progress() const { return progress_; }
    bool is_skip_pressed() const { return is_skip_pressed_; }
    bool is_finished() const { return is_finished_; }
    double hold_timer() const { return hold_timer_; }
    double show_timer() const { return show_timer_; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta_sec) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void apply_icon(bool is_gamepad);
    void set_progress(double value);
    void fade_to(float alpha);

    engine::ColorRect* bar_back_ = nullptr;
    engine::ColorRect* bar_fill_ = nullptr;
    std::shared_ptr<engine::Tween> fade_;
    double progress_ = 0.0;
    double hold_timer_ = 0.0;
    double show_timer_ = 0.0;
    bool is_skip_pressed_ = false;
    bool is_finished_ = false;
};

}  // namespace game
