#include "game/global/screen_fade.h"

#include "engine/ui/color_rect.h"

namespace game {

namespace {
ScreenFade* the_fade = nullptr;

void set_alpha(engine::CanvasItem* item, double alpha) {
    engine::Color c = item->modulate();
    c.a = static_cast<float>(alpha);
    item->set_modulate(c);
}
}  // namespace

ScreenFade::ScreenFade() : engine::CanvasLayer("ScreenFade") {
    the_fade = this;
    set_layer(LAYER);
    set_process_mode(engine::ProcessMode::ALWAYS);
    rect_ = create_child<engine::ColorRect>("Rect");
    rect_->set_color(engine::Color(0, 0, 0, 1));
    rect_->set_size({256, 224});
    rect_->set_mouse_filter(engine::MouseFilter::IGNORE);
    set_alpha(rect_, 0.0);
}

ScreenFade::~ScreenFade() {
    if (the_fade == this) the_fade = nullptr;
}

ScreenFade* ScreenFade::instance() { return the_fade; }

double ScreenFade::opacity() const { return rect_->modulate().a; }

void ScreenFade::stop_fade() {
    if (tween_) tween_->kill();
    tween_.reset();
}

engine::Task ScreenFade::fade_out(double duration) {
    stop_fade();
    if (duration < 0) duration = fade_out_duration;
    auto tween = create_tween();
    tween_ = tween;
    tween->set_pause_mode(engine::TweenPauseMode::PROCESS);
    engine::CanvasItem* item = rect_;
    tween->tween_method<double>([item](const double& a) { set_alpha(item, a); }, opacity(), 1.0, duration, this)
        ->set_trans(tween_transition)
        ->set_ease(tween_ease);
    co_await engine::wait(tween->finished);
}

void ScreenFade::instant_clear() {
    stop_fade();
    set_alpha(rect_, 0.0);
}

}  // namespace game
