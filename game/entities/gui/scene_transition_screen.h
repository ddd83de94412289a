#pragma once

#include <memory>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/math/easing.h"
#include "engine/render/canvas_layer.h"

namespace engine {
class AudioStream;
class Control;
class Label;
class TextureRect;
}  // namespace engine

namespace game {

// The screen between a level's fade to black and the level itself. For the first entry into
// levels 1 to 5 of a save it shows a stage card (titles sliding in, the logo fading in, a
// hold, a fade out: 7 s); otherwise it only fades out over 0.5 s. It announces
// on_scene_transition_finish once and leaves freeing itself to the level loader.
class SceneTransitionScreen : public engine::CanvasLayer {
public:
    static constexpr const char* SCENE_PATH = "entities/gui/scene_transition_screen";
    static constexpr double PLAIN_FADE_SEC = 0.5;
    static constexpr double CARD_HOLD_SEC = 2.0;

    SceneTransitionScreen();

    double text_scroll_speed = 1.0;
    double logo_fade_in_speed = 2.0;
    double end_fade_out_speed = 2.0;
    engine::TransitionType tween_transition = engine::TransitionType::SINE;
    engine::EaseType tween_ease = engine::EaseType::IN_OUT;

    engine::Control* root_control = nullptr;
    engine::TextureRect* logo_texture_rect = nullptr;
    engine::Label* top_title = nullptr;
    engine::Label* bottom_title = nullptr;
    // A value of SceneManager::Levels, set before the screen enters the tree.
    int current_level = 0;
    std::shared_ptr<const engine::AudioStream> music;

    // The save key of the stage card of `level`, empty for a level without one.
    static const char* card_flag_key(int level);
    bool has_card() const { return has_card_; }
    bool is_finished() const { return finished_; }

protected:
    void _ready() override;

private:
    engine::Task run();
    engine::Task fade(engine::Node* item, double to_alpha, double seconds);
    void finish();

    bool has_card_ = false;
    bool finished_ = false;
};

}  // namespace game
