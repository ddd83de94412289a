#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/enemy/ground_snarvel/ground_snarvel.h"

namespace game {

// A patrolling gunman whom ordinary weapons cannot kill. He walks his ledge (turning at walls
// and drops) and fires a pooled bullet ahead every `shoot_interval`. Each water hit (a hit of 0
// damage) blows him up by `inflate_step`; at `pop_scale` he bursts into resin debris, which is
// his death. Any other hit lets him down by `deflate_step` when he is blown up, or makes him
// duck when he is not; none of them ever costs health. His sprite, hurt area, muzzle and
// bullets grow with him, upward from his feet.
class CrudgeonResine : public GroundSnarvel {
public:
    static constexpr const char* SCENE_PATH = "entities/enemy/crudgeon_resine/crudgeon_resine";
    static constexpr const char* SPRITE_SHEET = "sprites/enemy/crudgeon_resine";
    static constexpr const char* DEBRIS_SCENE = "entities/enemy/crudgeon_resine/debris";
    static constexpr std::array<const char*, 6> DEBRIS_TEXTURES{
        "sprites/enemy/crudgeon_resine/resine#Resine_1", "sprites/enemy/crudgeon_resine/resine#Resine_2",
        "sprites/enemy/crudgeon_resine/resine#Resine_3", "sprites/enemy/crudgeon_resine/resine#Resine_4",
        "sprites/enemy/crudgeon_resine/resine#Resine_5", "sprites/enemy/crudgeon_resine/resine#Resine_6",
    };
    // At most this much above the normal size counts as the normal size.
    static constexpr float NORMAL_SIZE_TOLERANCE = 0.01f;

    enum class State { WALK, CROUCH, DEAD };

    CrudgeonResine();
    ~CrudgeonResine() override;

    // Exported tunables. Seconds between shots (and before the first).
    double shoot_interval = 2.0;
    std::shared_ptr<const engine::AudioStream> shoot_sound;
    std::string bullet_scene = EnemyBullet::SCENE_PATH;
    // Inflation added per water hit, removed per other hit, and at which he pops.
    float inflate_step = 0.16f;
    float deflate_step = 0.25f;
    float pop_scale = 2.3f;
    std::string debris_scene = DEBRIS_SCENE;
    // Bounds (inclusive) of the number of debris pieces.
    int debris_min = 12;
    int debris_max = 18;
    // The pop; the death sound plays without one.
    std::shared_ptr<const engine::AudioStream> pop_sound;

    // Links.
    engine::Node2D* shoot_point = nullptr;

    State state() const { return _state; }
    float inflation() const { return _inflation; }
    float facing_dir() const { return _facing; }
    double shoot_timer() const { return _shoot_timer; }

    // Water hits inflate; others deflate or make him duck. Health never changes.
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 20.0) override;
    // The base's death (a falling corpse), as the kill zone gives it.
    void dead(engine::Vec2 knockback_direction) override;

    // One bullet from the muzzle the way he faces, drawn at his size (nothing when dead).
    void shoot();
    // Ducks until "crouch" has played (nothing when dead).
    void crouch();

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;
    void _enemy_physics_process(double delta_sec) override;
    float hit_push() const override { return 0.0f; }

private:
    void _inflate();
    void _deflate();
    void _pop();
    void _throw_debris();
    // Scales and places the sprite, the detection area and the muzzle for the inflation.
    void _apply_visual();
    void _on_animation_finished();

    State _state = State::WALK;
    float _facing = 1.0f;
    float _inflation = 1.0f;
    double _shoot_timer = 0.0;
    engine::Vec2 _sprite_rest;
    engine::Vec2 _area_rest;
    engine::Vec2 _shoot_point_rest;
};

}  // namespace game
