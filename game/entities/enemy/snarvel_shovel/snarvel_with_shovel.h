#pragma once

#include <memory>

#include "game/entities/enemy/enemy.h"

namespace engine {
class RayCast2D;
}

namespace game {

// A Snarvel who patrols a ledge with a shovel, turning at walls (three rays at three heights)
// and at the ledge's end (a ray down ahead). When the hero's hit area is in front of him he
// stops and, once his cool-down is over, swings: the swing hurts the hero at most once, and
// only if he is still in front at the moment the blade comes down. No gravity: he keeps to the
// height he was placed at.
class SnarvelWithShovel : public Enemy {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/snarvel_shovel/snarvel_with_shovel";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/snarvel_with_shovel";
    // The frame of "attack" on which the blade comes down.
    static constexpr int STRIKE_FRAME = 1;
    // The registered scene's patrol: 30 px/s.
    static constexpr float SCENE_MOVE_SPEED = 1800.0f;
    // Layer 4, of the enemies' damage areas. A monitoring area needs a layer of its own: the
    // physics world only rechecks areas on some layer when others move near them.
    static constexpr uint32_t ATTACK_AREA_LAYER = 1u << 3;

    SnarvelWithShovel();

    // Per step: velocity x = move_speed x direction x step time.
    float move_speed = 30.0f;
    double attack_cooldown = 1.5;
    std::shared_ptr<const engine::AudioStream> attack_sound;

    // Links.
    engine::RayCast2D* wall_check_ray = nullptr;
    engine::RayCast2D* wall_check_2_ray = nullptr;
    engine::RayCast2D* wall_check_3_ray = nullptr;
    engine::RayCast2D* fall_check_ray = nullptr;
    engine::Area2D* attack_area = nullptr;

    float move_direction() const { return direction_; }
    double cooldown() const { return cooldown_; }
    bool is_attacking() const { return attacking_; }
    bool is_player_in_reach() const { return player_inside_; }

protected:
    void _enemy_ready() override;
    void _enemy_physics_process(double delta_sec) override;

private:
    void attack();
    void on_frame_changed();
    void on_animation_finished();
    void play_unless_showing(const char* animation);

    float direction_ = 1.0f;
    double cooldown_ = 0.0;
    bool player_inside_ = false;
    engine::WeakRef<engine::Node2D> hero_in_reach_;
    bool attacking_ = false;
    bool did_damage_ = false;
    bool did_sound_ = false;
};

}  // namespace game
