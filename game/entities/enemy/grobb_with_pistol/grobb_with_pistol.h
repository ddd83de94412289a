#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/timed_attacker.h"

namespace game {

// A Grobb who stands and fires one pooled bullet the way he faces every `attack_time` (4 s)
// of on-screen time, the first `spawn_wait` after he shows.
class GrobbWithPistol : public TimedAttacker {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/grobb_with_pistol/grobb_with_pistol";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/grobb_with_pistol";

    GrobbWithPistol();

    engine::Node2D* shoot_point = nullptr;
    std::shared_ptr<const engine::AudioStream> shoot_sound;
    std::string bullet_scene = EnemyBullet::SCENE_PATH;

protected:
    int release_frame() const override { return 1; }
    void release() override;
};

}  // namespace game
