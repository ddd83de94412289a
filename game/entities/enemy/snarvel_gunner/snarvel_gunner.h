#pragma once

#include <string>

#include "game/entities/enemy/enemy.h"

namespace game {

class SnarvelGunnerAttackState;
class SnarvelGunnerIdleState;

// Stands still, turns to face the hero between bursts and fires bursts of `bullet_count`
// enemy bullets, one per loop of its "attack" animation: the first `spawn_wait` after it came
// on screen, the later ones `shoot_time` of on-screen time after the last burst. It faces the
// way its own horizontal scale points; the whole body is mirrored, muzzle included.
class SnarvelGunner : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_gunner/snarvel_gunner";
    // Its bullet: the plain enemy bullet in a pool of the gunner's own.
    static constexpr const char* BULLET_SCENE_PATH = "entities/enemy/snarvel_gunner/bullet";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_gunner";

    SnarvelGunner();
    ~SnarvelGunner() override;

    // Exported tunables. Seconds before the first burst, counted down once per gunner.
    double spawn_wait = 1.0;
    // Seconds between bursts.
    double shoot_time = 2.0;
    // Bullets per burst (at least 1).
    int bullet_count = 3;
    std::shared_ptr<const engine::AudioStream> shoot_sound;
    std::string bullet_scene = BULLET_SCENE_PATH;

    // Links.
    engine::Node2D* shoot_point = nullptr;
    SnarvelGunnerIdleState* idle_state = nullptr;
    SnarvelGunnerAttackState* attack_state = nullptr;

    // Seconds of on-screen time until the next burst may start.
    double shot_timer = 0.0;

    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 20.0) override;

    // +1 facing right, -1 facing left.
    float facing_x() const { return scale().x < 0 ? -1.0f : 1.0f; }
    // One bullet from the muzzle the way the gunner faces.
    void fire_bullet();
};

}  // namespace game
