#pragma once

#include <memory>
#include <string>

#include "game/entities/tutorial/tutorial_visual.h"

namespace engine {
class AnimatedSprite2D;
class Sprite2D;
}  // namespace engine

namespace game {

// A figure of the armoured hero that throws a bomb on an arc at `target_point` (a wall of
// defence blocks) where it bursts. It faces the target. One pass: "idle" for loop_pause, "fire"
// and the throw (throw_time), the blast (its animation to its end), then "idle" again.
class TutorialBombVisual : public TutorialVisual {
public:
    static constexpr const char* SCENE_PATH = "entities/tutorial/tutorial_bomb_visual";
    static constexpr const char* BOMB_SHEET = "sprites/player/projectiles/bomb";

    explicit TutorialBombVisual(std::string name = "TutorialBombVisual");

    double loop_pause = 0.8;  // s
    double throw_time = 0.6;  // s of the flight
    float throw_height = 28.0f;  // px the arc rises above the straight line
    // Path of the marker the bomb lands on, relative to the figure (maps give an object reference).
    std::string target_point;
    engine::AnimatedSprite2D* bomb = nullptr;
    engine::AnimatedSprite2D* blast = nullptr;

    // Where the bomb is `t` (0 to 1) of the way along its arc from `from` to `to`.
    static engine::Vec2 arc_point(engine::Vec2 from, engine::Vec2 to, float height, float t);

protected:
    void _ready() override;
    void on_entered() override;
    void on_exited() override;
    bool reports_end_on_exit() const override { return false; }
    engine::Task demonstration_pass(int number, bool* go_on) override;

private:
    void face(engine::Vec2 target);
    void throw_at(engine::Vec2 target);
    void stop_throw();

    std::shared_ptr<engine::Tween> _throw;
    engine::Vec2 _hand;
    bool _blast_over = false;
};

}  // namespace game
