/*
 * Drives one black rectangle's opacity with a tween and wakes waiting callers through fade_ended.
 * tween_ is set only while a fade runs. stop_fade() clears it silently; a finished tween, or
 * instant_clear() during a fade, also emits the signal.
 */
#include "game/global/screen_fade.h"

#include "engine/ui/color_rect.h"

namespace game {

ScreenFade::ScreenFade() : engine::CanvasLayer("ScreenFade") {
    set_layer(LAYER);
    set_process_mode(engine::ProcessMode::ALWAYS);
    rect_ = create_child<engine::ColorRect>("Rect");
    rect_->set_color(engine::Color(0, 0, 0, 1));
    rect_->set_size({256, 224});
    rect_->set_mouse_filter(engine::MouseFilter::IGNORE);
    rect_->set_opacity(0.0);
}

ScreenFade::~ScreenFade() = default;

double ScreenFade::opacity() const { return rect_->opacity(); }

void ScreenFade::stop_fade() {
    if (tween_) tween_->kill();
    tween_.reset();
}

engine::Task ScreenFade::fade_out(double duration) {
    // The tween being replaced emits nothing: its callers wait on for this one.
    stop_fade();
    if (duration < 0) duration = fade_out_duration;
    auto tween = create_tween();
    tween_ = tween;
    tween->set_pause_mode(engine::TweenPauseMode::PROCESS);
    engine::CanvasItem* item = rect_;
    // Taken over at 0.4, the remaining 0.6 still gets the whole duration.
    tween->tween_method<double>([item](const double& a) { item->set_opacity(a); }, opacity(), 1.0, duration, this)
        ->set_trans(tween_transition)
        ->set_ease(tween_ease);
    tween->finished.connect(this, [this] {
        // Cleared before the signal, so a fade started by a listener keeps its own tween.
        tween_.reset();
        fade_ended.emit();
    });
    co_await engine::wait(fade_ended);
}

void ScreenFade::instant_clear() {
    // Read first, because stop_fade() empties tween_.
    const bool fading = tween_ != nullptr;
    stop_fade();
    rect_->set_opacity(0.0);
    if (fading) fade_ended.emit();
}

}  // namespace game
