/*
 * Covers a level in black and lifts the cover again by tweening a rectangle's opacity. Nothing is
 * kept between calls: the rectangle and its owner come from the caller and are held weakly during
 * the fade. Every path that runs to its end turns sound back on, even when there is nothing to
 * fade.
 */
#include "game/entities/world/levels/level_fade.h"

#include "engine/core/scene_tree.h"
#include "engine/core/weak_ref.h"
#include "engine/render/canvas_layer.h"
#include "engine/ui/color_rect.h"
#include "game/global/audio_manager.h"

namespace game {

namespace {
// Null when the parent is not a canvas layer; the rectangle itself must not be null.
engine::CanvasLayer* layer_of(engine::ColorRect* rect) { return dynamic_cast<engine::CanvasLayer*>(rect->get_parent()); }

void enable_sound() {
    AudioManager::get().no_sound = false;
}
}  // namespace

void LevelFade::show_black(engine::ColorRect* fade_rect) {
    if (!fade_rect) return;
    fade_rect->set_opacity(1.0);
    if (auto* layer = layer_of(fade_rect)) layer->set_visible(true);
}

engine::Task LevelFade::fade_in_from_black(engine::Node* owner, engine::ColorRect* fade_rect, double duration,
                                           engine::TransitionType transition, engine::EaseType ease) {
    engine::WeakRef<engine::ColorRect> rect(fade_rect);
    engine::WeakRef<engine::Node> owner_ref(owner);
    if (!rect || !owner_ref || !owner->is_inside_tree()) {
        enable_sound();
        co_return;
    }
    engine::CanvasLayer* layer = layer_of(fade_rect);
    // A fade may begin without show_black having been called, so a cover that is not fully up is
    // raised first.
    if (!layer || !layer->visible() || fade_rect->opacity() < 1.0f) show_black(fade_rect);
    auto tween = owner->create_tween();
    tween->tween_method<double>([rect](const double& a) {
        if (auto* r = rect.get()) r->set_opacity(a);
    }, 1.0, 0.0, duration, fade_rect)->set_trans(transition)->set_ease(ease);
    engine::SceneTree* tree = owner->get_tree();
    double waited = 0.0;
    while (tween->is_valid() && waited < duration + 0.5) {
        co_await engine::next_frame();
        // This only ends the wait: the code below still clears a surviving cover and restores
        // sound.
        if (!owner_ref || !owner_ref->is_inside_tree()) break;
        waited += tree->last_real_process_delta();
    }
    if (auto* r = rect.get()) {
        r->set_opacity(0.0);
        if (auto* l = layer_of(r)) l->set_visible(false);
    }
    enable_sound();
}

}  // namespace game
