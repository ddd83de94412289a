#pragma once

#include <memory>
#include <string>

#include "engine/render/sprite_base.h"
#include "engine/render/sprite_frames.h"

namespace engine {

// A sprite that plays named animations from a SpriteFrames sheet. Time advances in the
// node's `_process` (scaled by the tree's time scale, pausing with the node): each frame lasts
// duration / (fps x speed_scale x the custom speed of play()) seconds; a negative speed plays
// backwards.
//
// Signals: frame_changed when the shown frame changes, animation_changed when another
// animation is selected, animation_looped each time a looping animation wraps,
// animation_finished when a non-looping animation reaches its end (playback then stops on
// the last frame, or the first when playing backwards).
class AnimatedSprite2D : public SpriteBase {
public:
    explicit AnimatedSprite2D(std::string name = "AnimatedSprite2D");

    const std::shared_ptr<const SpriteFrames>& sprite_frames() const { return frames_; }
    // Sets the sheet; the current animation is kept if the new sheet has it, else the first.
    void set_sprite_frames(std::shared_ptr<const SpriteFrames> frames);

    // Starts `name` (empty: the current one) from its start, or its end when `from_end`.
    // Playing the animation that is already playing only changes the speed. An unknown name
    // warns and changes nothing.
    void play(const std::string& name = "", double custom_speed = 1.0, bool from_end = false);
    void play_backwards(const std::string& name = "") { play(name, -1.0, true); }
    // Stops advancing and keeps the frame and progress.
    void pause();
    // Stops and rewinds to frame 0.
    void stop();
    bool is_playing() const { return playing_; }

    const std::string& animation() const { return animation_; }
    // Selects an animation without playing it; frame and progress restart at 0.
    void set_animation(const std::string& name);
    // An animation named here plays when the node becomes ready.
    const std::string& autoplay() const { return autoplay_; }
    void set_autoplay(std::string name) { autoplay_ = std::move(name); }

    int frame() const { return frame_; }
    // Shows a frame (clamped) and resets the progress inside it.
    void set_frame(int frame) { set_frame_and_progress(frame, 0.0); }
    // Progress through the current frame, 0..1.
    double frame_progress() const { return frame_progress_; }
    void set_frame_and_progress(int frame, double progress);
    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double scale) {
        speed_scale_ = scale;
        step_known_ = false;
    }
    // Speed of the running playback: speed_scale x custom speed of play().
    double get_playing_speed() const { return playing_ ? speed_scale_ * custom_speed_ : 0.0; }
    int frame_count() const;

    // Advances the animation by `delta_sec` (what `_process` does each frame).
    void advance(double delta_sec);

    Signal<> animation_finished;
    Signal<> animation_looped;
    Signal<> frame_changed;
    Signal<> animation_changed;

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    Texture current_texture() const override;

private:
    // A forward step inside a frame: the progress from which a step of `delta` ends a frame of
    // `duration` at `speed` (abs. frames per second), and what a step adds below it.
    struct ForwardStep {
        double duration = 0;
        double speed = 0;
        double delta = 0;
        double threshold = 0;
        double increment = 0;
    };
    static const ForwardStep& forward_step(double duration, double speed, double delta);
    // Keeps the forward step of the current frame for steps of `delta_sec`; false when the
    // animation does not simply play forward.
    bool look_up_forward_step(double delta_sec);
    // Advances frame by frame, emitting each change (what advance() does near a frame's end).
    void advance_across_frames(double delta_sec);
    const SpriteAnimation* current() const;

    std::shared_ptr<const SpriteFrames> frames_;
    std::string animation_ = "default";
    // The current animation as last looked up by name (each frame needs it), for the sheet and
    // its number of animations at the time.
    mutable const SpriteAnimation* current_ = nullptr;
    mutable const SpriteFrames* current_of_ = nullptr;
    mutable size_t current_count_ = 0;
    std::string autoplay_;
    int frame_ = 0;
    double frame_progress_ = 0.0;
    double speed_scale_ = 1.0;
    double custom_speed_ = 1.0;
    bool playing_ = false;
    // The forward step of the current frame and speed, kept while `step_known_`: anything that
    // changes the frame, animation, sheet or speed forgets it.
    ForwardStep kept_step_;
    uint64_t kept_step_sheet_changes_ = 0;
    bool step_known_ = false;
};

}  // namespace engine
