#pragma once

#include "game/entities/enemy/enemy.h"

namespace engine {
class RayCast2D;
}  // namespace engine

namespace game {

class BatAttackState;
class BatFlyAwayState;
class BatIdleState;
class BatRetreatState;

// Hangs from a ceiling until it has been on screen for `time_to_attack`, dives at the hero,
// and flies off for good once it has hit him; it rises back to its ceiling when the hero takes
// to the water. Speeds are per step: velocity = speed x direction x step time.
class Bat : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/bat/bat";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/bat";
    // Seconds a bat flying away lives on.
    static constexpr double FLY_AWAY_LIFETIME_SEC = 5.0;

    Bat();
    ~Bat() override;

    // Exported tunables (per step).
    float speed_retreat = 40.0f;
    float speed_attack = 80.0f;
    // Seconds on screen before the dive.
    double time_to_attack = 2.0;

    // Links.
    engine::RayCast2D* wall_check_ray = nullptr;
    BatIdleState* idle_state = nullptr;
    BatAttackState* attack_state = nullptr;
    BatRetreatState* retreat_state = nullptr;
    BatFlyAwayState* fly_away_state = nullptr;

    // +1 facing right, -1 facing left.
    int flip_dir = 1;
    double timer_to_attack = 0.0;

    // Hits the hero, then flies away whatever it was doing.
    void body_damage(engine::Node2D* target) override;

    // Turns toward the hero (no change without one).
    void face_player();
    // Whether there is a living hero on land (the idle countdown runs only then).
    bool hero_on_land() const;
    // Moves one slide step at `speed` (per step) along `direction`.
    void move_per_step(float speed, engine::Vec2 direction, double delta_sec);
};

}  // namespace game
