#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/core/task.h"
#include "engine/math/easing.h"
#include "engine/math/vec2.h"
#include "engine/render/node2d.h"
#include "game/global/audio_manager.h"
#include "game/global/scene_manager.h"

namespace engine {
class AnimatedSprite2D;
class CanvasLayer;
class ColorRect;
class Image;
}  // namespace engine

namespace game {

// What the three finale scenes share: levels without a hero that keep input locked while they
// play, record themselves as the player's current scene, cover the screen in black when they
// enter, hide the gameplay HUD and fade in from black once the game is ready, and then run
// their own sequence. Their pictures are drawn on the screen layer `picture`.
class FinaleScene : public engine::Node2D {
public:
    FinaleScene(std::string name, SceneManager::Levels level);
    ~FinaleScene() override;

    engine::ColorRect* level_fade_rect = nullptr;
    double level_fade_in_duration = 0.8;
    double level_fade_out_duration = 1.0;
    AudioManager::Clip music;

    SceneManager::Levels level() const { return level_; }
    // Whether the scene's sequence has begun (after the fade-in).
    bool sequence_started() const { return sequence_started_; }

    // Plays `animation` on `sprite` when both exist; the sprite keeps what it plays otherwise.
    static void play(engine::AnimatedSprite2D* sprite, const std::string& animation);
    // The point at which the sprite's lowest opaque pixel row rests on `marker` (none: the
    // sprite's own position).
    engine::Vec2 foot_target(const engine::AnimatedSprite2D* sprite, const engine::Node2D* marker);
    // The bottom row + 1 of an image region: the lowest row with a pixel above 0.1 opacity;
    // the region's height when it is fully transparent.
    static int lowest_opaque_row(const engine::Image& image, int x, int y, int w, int h);
    // Shows or hides the HUD's gameplay group when there is a HUD.
    static void set_gameplay_hud_visible(bool visible);

protected:
    void _enter_tree() override;
    void _ready() override;
    void _exit_tree() override;

    // Steps when it becomes ready: before the loaded level is announced, and after.
    virtual void before_loaded() {}
    virtual void set_up() {}
    // The scene's sequence after the fade-in.
    virtual engine::Task run_sequence() = 0;
    // Called right after the one-frame wait that follows on_game_ready.
    virtual void after_ready_frame() {}
    // Tweens `node`'s position to `to`.
    engine::Task move(engine::Node2D* node, engine::Vec2 to, double seconds, engine::TransitionType transition,
                      engine::EaseType ease);
    // Fades the cover to black over level_fade_out_duration.
    engine::Task fade_out();
    engine::CanvasLayer* picture = nullptr;

private:
    void on_game_ready();
    engine::Task play_after_fade_in();

    SceneManager::Levels level_;
    bool sequence_started_ = false;
    // Lowest opaque row + 1 of each frame region measured so far.
    std::map<std::tuple<const engine::Image*, int, int, int, int>, int> bottoms_;
};

}  // namespace game
