#pragma once

#include "game/entities/world/levels/finale_scene.h"

namespace engine {
class AnimatedSprite2D;
class Node2D;
}  // namespace engine

namespace game {

// Finale scene 2, the ride-off without words: the robot rides in from the right and stops,
// Vantor rides in beside it, a horn sounds twice while the robot turns to look, and both ride
// off to the left, the ally first; the screen fades to black and finale scene 3 loads.
class LevelFinal2 : public FinaleScene {
public:
    static constexpr const char* SCENE_PATH = "entities/world/levels/scenes/level_final_2";

    LevelFinal2();

    engine::AnimatedSprite2D* mekk = nullptr;
    engine::AnimatedSprite2D* vantor = nullptr;
    engine::Node2D* mekk_stop = nullptr;
    engine::Node2D* vantor_stop = nullptr;
    double offscreen_right_x = 300.0;
    double offscreen_left_x = -60.0;
    double enter_speed = 140.0;
    double exit_speed = 260.0;
    double mekk_solo_time = 2.0;
    double honk_delay = 1.0;
    double honk_gap = 0.45;
    double after_honk_time = 1.0;
    double mekk_follow_gap = 0.6;
    AudioManager::Clip horn_sound;

    // How many times the horn has sounded.
    int honks() const { return honks_; }

protected:
    void set_up() override;
    engine::Task run_sequence() override;

private:
    // Moves `sprite` to `to` in distance / max(speed, 1) seconds.
    engine::Task ride(engine::AnimatedSprite2D* sprite, engine::Vec2 to, double speed, bool leaving);
    engine::Task ride_in(engine::AnimatedSprite2D* sprite, engine::Node2D* stop);
    void honk();

    int honks_ = 0;
};

}  // namespace game
