#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"

namespace game {

// Stands, faces the hero by its horizontal scale and fires one pooled bullet every
// `shoot_time` of on-screen time. A shot plays "shoot" and releases the bullet at its frame
// SHOOT_BULLET_FRAME, in the direction the shooter faced when the shot began; it does not turn
// until "shoot" has ended. A shooter that dies before the release fires nothing.
class SnarvelShooter : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_shooter/snarvel_shooter";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_shooter";
    static constexpr int SHOOT_BULLET_FRAME = 1;

    SnarvelShooter();
    ~SnarvelShooter() override;

    // Exported tunables. Seconds before the first shot and between shots.
    double spawn_wait = 1.0;
    double shoot_time = 4.0;
    std::shared_ptr<const engine::AudioStream> shoot_sound;
    std::string bullet_scene = EnemyBullet::SCENE_PATH;

    // Links.
    engine::Node2D* shoot_point = nullptr;

    double shoot_timer = 0.0;
    bool can_shoot = true;

    // Begins a shot (nothing when dead).
    void shoot();

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;

private:
    // The shot follows the sprite, which runs on while the shooter sleeps.
    void _on_frame_changed();
    void _on_animation_finished();
    void _end_shot();

    enum class ShotPhase { NONE, AIMING, RELEASED };
    ShotPhase _shot_phase = ShotPhase::NONE;
    float _shot_direction = 1.0f;
};

}  // namespace game
