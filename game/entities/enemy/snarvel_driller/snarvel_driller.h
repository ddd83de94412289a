#pragma once

#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_guard.h"

namespace engine {
class RayCast2D;
}  // namespace engine

namespace game {

// Creeps along a ledge at its own height (no gravity), turning where any of three rays ahead
// meets a wall or the ray down ahead finds no floor. The hero's shots reach it through its hurt
// area; its detection area only hurts on contact. It wears the bomber's helmet.
class SnarvelDriller : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_driller/snarvel_driller";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_driller";
    // The scene's creep, per step: 20 px/s at 60 steps a second.
    static constexpr float SCENE_MOVE_SPEED = 1200.0f;

    SnarvelDriller();
    ~SnarvelDriller() override;

    // Exported tunable: horizontal speed per step (velocity.x = move_speed x direction x step
    // time; the class default is 0.5 px/s at 60 steps a second).
    float move_speed = 30.0f;

    // Links.
    SnarvelHelmetGuard helmet;
    engine::Area2D* hurt_area = nullptr;
    engine::RayCast2D* wall_check_ray = nullptr;
    engine::RayCast2D* wall_check_2_ray = nullptr;
    engine::RayCast2D* wall_check_3_ray = nullptr;
    engine::RayCast2D* fall_check_ray = nullptr;

    // +1 right, -1 left: the sprite's facing when ready, then each turn.
    float move_direction = 1.0f;

    // The helmet rule, then the base's hit.
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    // The base's death; the helmet's area stops catching shots.
    void dead(engine::Vec2 knockback_direction) override;

protected:
    void _enemy_ready() override;
    void _enemy_physics_process(double delta_sec) override;
};

}  // namespace game
