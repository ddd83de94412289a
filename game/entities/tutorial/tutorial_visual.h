#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "engine/render/node2d.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class SpriteFrames;
class Tween;
}  // namespace engine

namespace game {

// The base of the demonstration figures: a small figure of the hero, hidden until the hero
// enters its detection area, then blinking and looping a short demonstration of a move until
// he leaves. Every entry and exit raises the loop number; a loop runs only while its own
// number is current, so leaving ends it at its next test and entering again starts afresh.
class TutorialVisual : public engine::Node2D {
public:
    static constexpr engine::Vec2 DEFAULT_AREA_SIZE{96, 48};

    double blink_min_alpha = 0.35;
    double blink_time = 0.35;  // s of each half of the blink
    engine::AnimatedSprite2D* animator = nullptr;
    engine::Area2D* detect_area = nullptr;

    bool is_player_inside() const { return _player_inside; }
    int loop_number() const { return _loop_number; }
    bool is_blinking() const;
    // The size of the detection area (a map rectangle's size); its bottom is the figure's foot.
    engine::Vec2 area_size() const { return _area_size; }
    void set_area_size(engine::Vec2 size);

    // The figure frames: the plain hero's animations, or the armoured hero's without their
    // "mekk_" prefix; once-through except the moves played while the figure travels.
    static std::shared_ptr<const engine::SpriteFrames> figure_frames(bool armoured);

protected:
    TutorialVisual(std::string name, const char* scene_path, bool armoured);

    void _ready() override;
    // The kind's part of an entry, after the animator is shown and before the blink starts.
    virtual void on_entered() {}
    // The kind's part of an exit, after the animator is hidden.
    virtual void on_exited() {}
    // Whether an exit sends the end report of the stopped animation (waking a waiting loop).
    virtual bool reports_end_on_exit() const { return true; }
    // One run of the demonstration, repeated by the loop while `number` is current.
    virtual engine::Task demonstration_pass(int number, bool* go_on) = 0;

    bool is_current(int number) const { return _player_inside && number == _loop_number; }
    // Plays `animation` to its end; `go_on` turns false when it is missing or the loop is over.
    engine::Task play_to_end(std::string animation, int number, bool* go_on);
    // Waits `seconds` on a one-shot timer; `go_on` turns false when the loop is over.
    engine::Task wait_and_test(double seconds, int number, bool* go_on);
    // Plays `animation` while the animator moves to `target` (this node's coordinates) at
    // `speed_px_s`, one physics step at a time, and places it exactly there.
    engine::Task move_to(std::string animation, engine::Vec2 target, double speed_px_s, int number, bool* go_on);
    // The position of the marker at `path` in this node's coordinates, or nothing.
    std::optional<engine::Vec2> marker(const std::string& path) const;
    bool has_animation(const std::string& animation) const;
    // Moves the animator to the x of the marker at `path` (when there is one) and plays "idle".
    void stand_idle_under(const std::string& path);

private:
    void on_body_entered(engine::Node2D* body);
    void on_body_exited(engine::Node2D* body);
    void start_blink();
    void stop_blink();
    engine::Task demonstration_loop(int number);

    std::shared_ptr<engine::Tween> _blink;
    engine::Vec2 _area_size = DEFAULT_AREA_SIZE;
    int _loop_number = 0;
    bool _player_inside = false;
};

}  // namespace game
