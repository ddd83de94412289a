#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/animation.h"

namespace engine {

// Plays keyframed Animations on the nodes around it. Track paths are resolved from the root
// node (by default the player's parent, `root_node` ".."). The playhead advances in
// `_process` (or `_physics_process`, or only through advance() in MANUAL mode) by delta x
// speed_scale x the custom speed of play(); a negative speed plays backwards.
//
// Value tracks are applied after every advance; method and signal keys fire once when the
// playhead passes them (a key at the start fires when playback starts from there). A
// looping animation wraps around; a non-looping one stops at its end, emits
// animation_finished(name) and starts the next queued animation, if any.
class AnimationPlayer : public Node {
public:
    enum class CallbackMode { PROCESS, PHYSICS, MANUAL };

    explicit AnimationPlayer(std::string name = "AnimationPlayer");

    // Adds or replaces an animation under `name`.
    void add_animation(const std::string& name, std::shared_ptr<Animation> animation);
    void remove_animation(const std::string& name);
    bool has_animation(const std::string& name) const;
    std::shared_ptr<Animation> get_animation(const std::string& name) const;
    std::vector<std::string> get_animation_list() const;

    // Starts `name` (empty: the assigned one) from its start, or from its end when
    // `from_end`. Playing the animation that is playing only changes the speed; a paused one
    // resumes. An unknown name warns and changes nothing.
    void play(const std::string& name = "", double custom_speed = 1.0, bool from_end = false);
    void play_backwards(const std::string& name = "") { play(name, -1.0, true); }
    // Plays `name` after the current animation finishes (at once when nothing plays).
    void queue(const std::string& name);
    void clear_queue() { queue_.clear(); }
    // Stops; unless `keep_state`, the playhead goes back to the start (values are not reset).
    void stop(bool keep_state = false);
    void pause() { playing_ = false; }
    bool is_playing() const { return playing_; }
    // Moves the playhead without firing keys; `update` applies the value tracks there.
    void seek(double seconds, bool update = false);
    // Advances the playhead by `delta_sec` (scaled by the speeds), firing and applying keys.
    void advance(double delta_sec);

    // The playing animation's name, or empty when stopped.
    std::string current_animation() const { return playing_ ? assigned_ : std::string(); }
    const std::string& assigned_animation() const { return assigned_; }
    double current_animation_position() const { return position_; }
    double current_animation_length() const;

    double speed_scale() const { return speed_scale_; }
    void set_speed_scale(double scale) { speed_scale_ = scale; }
    double get_playing_speed() const { return playing_ ? speed_scale_ * custom_speed_ : 0.0; }
    const std::string& autoplay() const { return autoplay_; }
    void set_autoplay(std::string name) { autoplay_ = std::move(name); }
    const std::string& root_node() const { return root_node_; }
    void set_root_node(std::string path) { root_node_ = std::move(path); }
    CallbackMode callback_mode() const { return callback_mode_; }
    void set_callback_mode(CallbackMode mode) { callback_mode_ = mode; }

    Signal<const std::string&> animation_started;
    Signal<const std::string&> animation_finished;
    // Emitted by signal-track keys.
    Signal<const std::string&, const Array&> track_signal;

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    void apply_values(const Animation& anim);
    // Fires method and signal keys with from < t <= to (forward) or to <= t < from (backward);
    // `inclusive_start` also takes keys at exactly `from`.
    void fire_keys(const Animation& anim, double from, double to, bool inclusive_start);
    Node* target(const std::string& path) const;

    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;
    std::string assigned_;
    std::shared_ptr<Animation> current_;
    std::deque<std::string> queue_;
    std::string autoplay_;
    std::string root_node_ = "..";
    CallbackMode callback_mode_ = CallbackMode::PROCESS;
    double position_ = 0.0;
    double speed_scale_ = 1.0;
    double custom_speed_ = 1.0;
    bool playing_ = false;
    // Value tracks of the current animation that could not be applied.
    std::vector<int> broken_tracks_;
    // Keys at the playhead still have to fire (playback just started there).
    bool fire_at_start_ = false;
};

}  // namespace engine
