#pragma once

#include <memory>
#include <string>

#include "game/entities/tutorial/tutorial_visual.h"

namespace engine {
class Sprite2D;
}

namespace game {

// A figure of the armoured hero that hops, fires a shot at the top of the hop and lands.
// One pass lasts loop_pause + hop_up_time + hop_hold_time + hop_down_time + landing_time.
class TutorialFireVisual : public TutorialVisual {
public:
    static constexpr const char* SCENE_PATH = "entities/tutorial/tutorial_fire_visual";
    static constexpr const char* PROJECTILE_TEXTURE = "sprites/ui/tutorial#shot";
    // The shot fades over the last part of its flight, from this fraction of it on.
    static constexpr double PROJECTILE_FADE_FROM = 0.7;

    explicit TutorialFireVisual(std::string name = "TutorialFireVisual");

    double loop_pause = 0.8;  // s
    float hop_height = 22.0f;  // px
    double hop_up_time = 0.28;
    double hop_down_time = 0.22;
    double hop_hold_time = 0.25;
    double landing_time = 0.16;
    // The shot; none fires without it.
    engine::Sprite2D* projectile = nullptr;
    float projectile_distance = 56.0f;  // px
    double projectile_time = 0.45;      // s

protected:
    void _ready() override;
    void on_entered() override;
    void on_exited() override;
    bool reports_end_on_exit() const override { return false; }
    engine::Task demonstration_pass(int number, bool* go_on) override;

private:
    void hop_to(float y, double seconds);
    void shoot();
    void stop_tweens();

    std::shared_ptr<engine::Tween> _hop;
    std::shared_ptr<engine::Tween> _shot;
    engine::Vec2 _start;
    engine::Vec2 _projectile_start;
};

}  // namespace game
