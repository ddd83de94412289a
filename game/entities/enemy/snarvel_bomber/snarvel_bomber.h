#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_guard.h"

namespace game {

// Stands, turns toward the hero and lobs a bomb onto the spot where he stands, once the
// countdown has run out and he is at most `throw_distance` to the side; the countdown runs
// only while the bomber is on screen with a hero about. The whole body is mirrored by its
// horizontal scale. Its helmet takes one hit (see SnarvelHelmetGuard).
class SnarvelBomber : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_bomber/snarvel_bomber";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_bomber";
    static constexpr const char* BOMB_SCENE = "entities/enemy/snarvel_bomber/snarvel_bomber_bomb";
    // Seconds the throw pose lasts before the bomber stands again and the countdown restarts.
    static constexpr double THROW_POSE_SEC = 0.3;

    SnarvelBomber();
    ~SnarvelBomber() override;

    // Exported tunables. Seconds before the first throw.
    double spawn_wait = 1.0;
    // Seconds between throws.
    double throw_time = 4.0;
    // The largest horizontal distance (px) to the hero at which he throws.
    float throw_distance = 100.0f;
    std::shared_ptr<const engine::AudioStream> throw_sound;
    std::string bomb_scene = BOMB_SCENE;

    // Links.
    engine::Node2D* throw_point = nullptr;
    SnarvelHelmetGuard helmet;

    // Seconds of on-screen time until the next throw may come.
    double throw_timer = 0.0;
    bool can_throw = true;

    // The helmet rule, then the base's hit.
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    // The base's death; the helmet's area stops catching shots.
    void dead(engine::Vec2 knockback_direction) override;

    // Lobs one bomb onto the hero's position now (nothing when dead).
    void throw_bomb();

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;

private:
    void _end_throw();
};

}  // namespace game
