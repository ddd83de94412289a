#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/tween.h"
#include "engine/math/easing.h"
#include "engine/render/canvas_layer.h"
#include "game/global/service.h"

namespace engine {
class ColorRect;
}

namespace game {

// The black overlay of level loads: one full-screen rectangle, transparent until a fade, on a
// screen layer that also runs while the game is paused. It draws above the interface layer
// (menus, HUD) and below the CRT filter, so a fade blacks out the whole picture.
class ScreenFade : public engine::CanvasLayer, public Service<ScreenFade> {
public:
    static constexpr int LAYER = 150;

    ScreenFade();
    ~ScreenFade() override;

    double fade_out_duration = 0.35;
    engine::TransitionType tween_transition = engine::TransitionType::SINE;
    engine::EaseType tween_ease = engine::EaseType::IN_OUT;

    // Fades to black over `duration` (negative: fade_out_duration), taking over a fade in
    // progress from its current opacity. Completes when the screen is black, whichever request
    // got it there: a caller whose fade was taken over by a newer one completes with that one.
    // instant_clear() during the fade completes it too, so no caller waits for good.
    engine::Task fade_out(double duration = -1.0);
    // Stops any fade and makes the overlay transparent at once.
    void instant_clear();

    // A fade ended: the screen went black, or instant_clear() cut it short.
    engine::Signal<> fade_ended;

    engine::ColorRect* rect() const { return rect_; }
    double opacity() const;

private:
    void stop_fade();

    engine::ColorRect* rect_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
