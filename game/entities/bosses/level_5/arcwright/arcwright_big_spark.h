#pragma once

#include <string>

#include "engine/physics/area_2d.h"

namespace engine {
class AnimatedSprite2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

// A spark shot up from Arcwright's battery: it rises for `rise_time`, jumps once to the hero's x
// at the top, falls faster and faster, and strikes the ground line or the hero (hurting him once).
// Dropping out of view while falling removes it silently.
class ArcwrightBigSpark : public engine::Area2D {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/big_spark";
    static constexpr const char* SOURCE = "arcwright_big_spark";
    static constexpr const char* SHEET = "sprites/enemy/electric_trap";

    ArcwrightBigSpark();

    double rise_speed = 320;
    double rise_time = 0.45;
    double fall_acceleration = 1400;
    double fall_max_speed = 900;
    double ground_y = 224;
    double damage = 4;
    double knockback = 160;
    std::string launch_sound = "audio/player/mekk_energy";
    std::string impact_sound = "audio/player/mekk_laser_dead";

    engine::AnimatedSprite2D* animator = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;

    bool is_falling() const { return falling_; }
    bool is_finished() const { return finished_; }

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;

private:
    void on_area_entered(engine::Area2D* area);
    void strike();
    void finish();

    bool falling_ = false;
    bool finished_ = false;
    double risen_sec_ = 0.0;
    double fall_speed_ = 0.0;
};

}  // namespace game
