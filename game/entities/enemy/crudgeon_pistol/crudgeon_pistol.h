#pragma once

#include <memory>
#include <string>

#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/ground_snarvel/charging_snarvel.h"

namespace game {

class CrudgeonPistolJumpState;

// A gunman who stands until the hero has stayed within `check_player_distance` for a whole
// `aggro_delay` while he is on screen, then runs the way he faces, firing pooled bullets ahead
// (the first `first_shot_delay` into the run, then every `shoot_interval`), hopping over low
// walls and gaps and turning at walls too high to hop. A hit that does not kill only flashes.
class CrudgeonPistol : public ChargingSnarvel {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/crudgeon_pistol/crudgeon_pistol";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/crudgeon_pistol";

    CrudgeonPistol();
    ~CrudgeonPistol() override;

    // Exported tunables. px/s upward of a hop.
    float jump_force = 200.0f;
    // Seconds the hero must stay near before the run starts.
    double aggro_delay = 1.0;
    // Seconds from the start of a run (or a landing) to its first shot, and between later ones.
    double first_shot_delay = 1.0;
    double shoot_interval = 1.5;
    std::shared_ptr<const engine::AudioStream> shoot_sound;
    std::string bullet_scene = EnemyBullet::SCENE_PATH;

    // Links.
    engine::Node2D* shoot_point = nullptr;
    CrudgeonPistolJumpState* jump_state = nullptr;

    // +1 right, -1 left.
    float flip_dir() const { return facing(); }

    // The base's hit (flash, health, death); no knockback.
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 20.0) override;
    // One bullet from the muzzle the way he faces (nothing when dead).
    void shoot();

protected:
    float hit_push() const override { return 0.0f; }
};

}  // namespace game
