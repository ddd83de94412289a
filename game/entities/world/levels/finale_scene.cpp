/*
 * Takes a scene without a hero from a black screen to its own sequence. Entering the tree locks
 * input and shows the cover, becoming ready runs the subclass hooks on either side of the loaded
 * signal, and the game-ready signal starts a task that fades in and then awaits run_sequence.
 * Leaving the tree restores input, sound and the gameplay HUD. The remaining methods are helpers
 * for sequences: awaitable tweens and placement of sprites by their drawn pixels.
 */
#include "game/entities/world/levels/finale_scene.h"

#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frames.h"
#include "engine/ui/color_rect.h"
#include "game/entities/gui/level_ui/gui.h"
#include "game/entities/player/player_data.h"
#include "game/entities/world/levels/level_fade.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "game/global/service_locator.h"

namespace game {

FinaleScene::FinaleScene(std::string name, SceneManager::Levels level)
    : engine::Node2D(std::move(name)), level_(level) {
    picture = create_child<engine::CanvasLayer>("Picture");
    picture->set_layer(1);
    auto* cover = create_child<engine::CanvasLayer>("FadeLayer");
    cover->set_layer(LevelFade::COVER_LAYER);
    level_fade_rect = cover->create_child<engine::ColorRect>("FadeRect");
    level_fade_rect->set_color(engine::Color(0, 0, 0, 1));
    level_fade_rect->set_size({256, 224});
    // The cover stays in the tree after the fade-in, so it must not catch the mouse.
    level_fade_rect->set_mouse_filter(engine::MouseFilter::IGNORE);
}

FinaleScene::~FinaleScene() = default;

void FinaleScene::_enter_tree() {
    Global& global = Global::get();
    global.set_input_locked(true);
    if (global.player_data) global.player_data->current_scene = static_cast<int>(level_);
    LevelFade::show_black(level_fade_rect);
    EventBus::get().level_on_level_enter.emit();
}

void FinaleScene::_ready() {
    EventBus& bus = EventBus::get();
    // Connected before the loaded signal goes out, so a game-ready signal raised in response to it
    // still reaches this scene.
    bus.on_game_ready.connect(this, &FinaleScene::on_game_ready);
    before_loaded();
    bus.level_on_level_loaded.emit();
    set_up();
}

void FinaleScene::on_game_ready() { run_task(play_after_fade_in()); }

engine::Task FinaleScene::play_after_fade_in() {
    Global::get().set_input_locked(true);
    co_await engine::next_frame();
    after_ready_frame();
    // Done before the fade starts, so the HUD is not part of the picture that fades in.
    set_gameplay_hud_visible(false);
    co_await LevelFade::fade_in_from_black(this, level_fade_rect, level_fade_in_duration);
    sequence_started_ = true;
    co_await run_sequence();
}

// Each service is fetched through instance() and checked, so leaving also works when one does not
// exist. no_sound is cleared whoever set it, so a silence begun by a sequence does not outlast the
// scene.
void FinaleScene::_exit_tree() {
    if (auto* bus = EventBus::instance()) {
        bus->on_game_ready.disconnect_owner(this);
        bus->level_on_level_exit.emit();
    }
    if (auto* global = Global::instance()) global->set_input_locked(false);
    if (auto* audio = AudioManager::instance()) audio->no_sound = false;
    set_gameplay_hud_visible(true);
}

void FinaleScene::set_gameplay_hud_visible(bool visible) {
    if (GUI* hud = ServiceLocator::gui_instance()) hud->set_gameplay_hud_visible(visible);
}

engine::Task FinaleScene::move(engine::Node2D* node, engine::Vec2 to, double seconds, engine::TransitionType transition,
                               engine::EaseType ease) {
    auto tween = create_tween();
    tween->tween_property(node, &engine::Node2D::position, &engine::Node2D::set_position, to, seconds)
        ->set_trans(transition)
        ->set_ease(ease);
    co_await engine::wait(tween->finished);
}

engine::Task FinaleScene::fade_out() {
    if (!level_fade_rect) co_return;
    // A hidden layer would keep the rect unseen whatever its opacity.
    if (auto* layer = dynamic_cast<engine::CanvasLayer*>(level_fade_rect->get_parent())) layer->set_visible(true);
    auto tween = create_tween();
    // Starts from the current opacity to avoid a jump: a cover at 0.4 goes from 0.4 to 1 over the
    // full duration.
    tween->tween_method<double>([rect = level_fade_rect](const double& a) { rect->set_opacity(a); },
                                level_fade_rect->opacity(), 1.0, level_fade_out_duration, level_fade_rect)
        ->set_trans(engine::TransitionType::SINE)
        ->set_ease(engine::EaseType::IN_OUT);
    co_await engine::wait(tween->finished);
}

void FinaleScene::play(engine::AnimatedSprite2D* sprite, const std::string& animation) {
    if (!sprite || !sprite->sprite_frames() || !sprite->sprite_frames()->has_animation(animation)) return;
    sprite->play(animation);
}

// Scans upward and stops at the first visible pixel. In a region 32 high whose lowest visible
// pixel is in row 27, the result is 28, counted from the region's top and not the image's.
int FinaleScene::lowest_opaque_row(const engine::Image& image, int x, int y, int w, int h) {
    for (int row = h - 1; row >= 0; --row) {
        for (int column = 0; column < w; ++column) {
            // Opacity above 0.1 of 255.
            if (image.get_pixel(x + column, y + row).a > 25) return row + 1;
        }
    }
    return h;
}

engine::Vec2 FinaleScene::foot_target(const engine::AnimatedSprite2D* sprite, const engine::Node2D* marker) {
    if (!marker) return sprite ? sprite->position() : engine::Vec2();
    // Stays 0 when there is no valid frame or image, which puts the sprite's origin itself on the
    // marker.
    float bottom = 0;
    const engine::SpriteAnimation* animation =
        sprite && sprite->sprite_frames() ? sprite->sprite_frames()->get_animation(sprite->animation()) : nullptr;
    if (animation && sprite->frame() >= 0 && size_t(sprite->frame()) < animation->frames.size()) {
        const engine::Texture& texture = animation->frames[size_t(sprite->frame())].texture;
        if (const engine::Image* image = texture.image()) {
            const engine::Rect2i& r = texture.region();
            // The pixel scan runs once per region; the rectangle is in the key because several
            // frames can share one image.
            const auto key = std::make_tuple(image, r.x, r.y, r.w, r.h);
            auto found = bottoms_.find(key);
            if (found == bottoms_.end()) found = bottoms_.emplace(key, lowest_opaque_row(*image, r.x, r.y, r.w, r.h)).first;
            // Distance from the sprite's origin down to its feet. A centered frame 32 high with a
            // stored row of 28, offset 0 and scale 2 gives (28 - 16) * 2 = 24, so a marker at y
            // 100 yields 76.
            const float local = sprite->centered() ? float(found->second) - float(r.h) / 2 + sprite->offset().y
                                                   : float(found->second) + sprite->offset().y;
            bottom = local * sprite->scale().y;
        }
    }
    return {marker->position().x, marker->position().y - bottom};
}

}  // namespace game
