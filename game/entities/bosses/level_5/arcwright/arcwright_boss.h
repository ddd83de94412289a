#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/character_body_2d.h"
#include "game/entities/bosses/boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/enemy/hazard_contact.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class VisibleOnScreenNotifier2D;
}  // namespace engine

namespace game {

class BaseState;
class BaseStateMachine;

// The electric villain of level 5, fought in one room. Stage 1: shielded (hits only flash the
// shield), he walks the wire between the two poles and stops every `attack_interval` for a big
// spark or a thunderbolt, never one three times running. Once the room reports both transformers
// down the shield blinks away for good and stage 2 runs a fixed hop cycle: low hops along the
// road (a long lightning strip at its centre), a high hop onto the wire at the right pole, low
// hops along the wire dropping a spark after each, a drop back to the road at the left pole. Each
// hit then costs health (a water-cannon hit of 0 counts `water_damage`); at 0 he sends boss_dead,
// is thrown back and falls off the screen. The room controller places him, plays his intro and
// starts the battle.
class ArcwrightBoss : public engine::CharacterBody2D, public Boss {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/arcwright/arcwright_boss";
    static constexpr const char* SHEET = "sprites/bosses/arcwright";
    static constexpr const char* SHIELD_SHEET = "sprites/bosses/arcwright_shield";
    static constexpr const char* SOURCE = "arcwright";
    static constexpr double CONTACT_REPEAT_SEC = 0.1;
    static constexpr double HIT_FLASH_SEC = 0.12;
    static constexpr double SHIELD_BLINK_SEC = 0.12;
    static constexpr double BIG_SPARK_RECOVERY_SEC = 0.2;
    static constexpr double THUNDERBOLT_RECOVERY_SEC = 0.3;
    // A road landing this close to the road's centre (in hop lengths) lays the centre lightning.
    static constexpr double CENTRE_REACH_HOPS = 0.6;

    enum class Stage { NONE, STAGE_1, STAGE_2 };
    enum class Attack { NONE, BIG_SPARK, THUNDERBOLT };

    ArcwrightBoss();
    ~ArcwrightBoss() override;

    // ---- Settings ----
    int max_hp = 40;
    int damage = 4;
    double knockback = 160;
    int water_damage = 1;
    double walk_speed = 60;
    double walk_acceleration = 600;
    double walk_arrive_distance = 2;
    double gravity = 700;
    engine::Vec2 death_throw{80, -240};
    std::string dead_sound;
    std::string take_damage_sound;
    std::string spark_sound = "audio/player/mekk_energy";
    std::string electrick_sound = "audio/player/mekk_laser";
    std::string center_lightning_loop_sound = "audio/player/mekk_fly";
    std::string shield_sound = "audio/sfx/helmet_hit";
    double attack_interval = 2.0;
    double big_spark_windup = 0.5;
    double thunderbolt_windup = 0.75;
    std::string big_spark_scene;
    std::string thunderbolt_scene;
    std::string lightning_scene;
    int big_spark_damage = 4;
    double big_spark_knockback = 160;
    double big_spark_rise_speed = 320;
    double big_spark_rise_time = 0.45;
    double big_spark_fall_acceleration = 1400;
    double big_spark_fall_max_speed = 900;
    double thunderbolt_fall_speed = 900;
    double lightning_lifetime = 1.5;
    double lightning_width = 256;
    int lightning_damage = 4;
    double lightning_knockback = 140;
    double lightning_damage_cooldown = 0.3;
    double lightning_y_offset = -8;
    double lightning_damage_delay = 0.4;
    double stage2_hop_distance = 28;
    double stage2_low_height = 22;
    double stage2_low_time = 0.4;
    double stage2_high_height = 70;
    double stage2_high_time = 0.55;
    double stage2_drop_height = 24;
    double stage2_drop_time = 0.5;
    double stage2_landing_pause = 0.08;
    double stage2_lightning_lifetime = 3.5;
    double stage2_shield_down_time = 1.0;
    double stage2_entry_height = 64;
    double stage2_entry_time = 0.7;
    engine::Vec2 floor_spawn_offset{-104, -8};
    double floor_jump_height = 36;
    double floor_jump_time = 0.5;
    double wire_jump_height = 52;
    double wire_jump_time = 0.6;

    // ---- Markers the room links (null: the fallbacks of each use) ----
    engine::Node2D* road_point = nullptr;
    engine::Node2D* battery_point = nullptr;
    engine::Node2D* floor_point = nullptr;
    engine::Node2D* floor_point_right = nullptr;
    engine::Node2D* left_point = nullptr;
    engine::Node2D* right_point = nullptr;

    // ---- Parts (built by the constructor) ----
    engine::AnimatedSprite2D* animator = nullptr;
    engine::AnimatedSprite2D* shield_sprite = nullptr;
    engine::Area2D* hurt_area = nullptr;
    engine::VisibleOnScreenNotifier2D* visible_notifier = nullptr;
    BaseStateMachine* state_machine = nullptr;
    BaseState* idle_state = nullptr;
    BaseState* walk_state = nullptr;
    BaseState* dead_state = nullptr;
    BaseState* big_spark_state = nullptr;
    BaseState* thunderbolt_state = nullptr;

    // ---- Run-time fields ----
    Stage current_stage = Stage::NONE;
    int current_hp = 0;
    bool invulnerable = true;
    bool is_dead = false;
    int facing = -1;
    double walk_target_x = 0;
    bool shielded = false;

    // `boss_dead` comes once, at the killing hit.

    // The room controller's calls, in their order.
    void set_appear_side(bool on_left);
    engine::Task play_intro_to_floor();
    engine::Task jump_to_wire();
    void start_battle();
    void on_generators_down();

    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    void set_stage(Stage stage);
    void set_facing(int dir);
    void play_electrick_sound() const;
    void spawn_big_spark();
    void spawn_thunderbolt();
    void spawn_center_lightning(double lifetime);
    void set_shader_intensity(float value);

    // The next stage-1 attack: even odds, never the same one three times running.
    Attack choose_attack();
    // The wire's height at world x (the body's own y without both poles).
    float wire_y_at(float x) const;
    bool battle_started() const { return battle_started_; }
    bool shield_flash_playing() const { return shield_flashing_; }
    bool is_hopping() const { return hopping_; }
    ArcwrightLightning* center_lightning() const;
    // A game-time wait that stands still while the game is paused.
    static engine::Task pausable_wait(double seconds);

protected:
    void _ready() override;
    void _exit_tree() override;
    void _physics_process(double delta_sec) override;

private:
    void build_scene();
    void build_states();
    void follow_hero(engine::Node2D* hero);
    void contact_hit();
    void shield_flash();
    void die();
    engine::Vec2 battery_position() const;
    engine::Node* spawn_parent() const;
    // An instance of `scene` set up by `configure`, added to the spawn container at `at`; null
    // without a scene, a parent or the right kind.
    template <class Kind>
    Kind* launch(const std::string& scene, engine::Vec2 at, const std::function<void(Kind&)>& configure);
    ArcwrightLightning::Shock lightning_shock(double lifetime) const;
    engine::Vec2 pole(bool left) const;
    bool has_poles() const { return left_point && right_point; }
    engine::Task arc(engine::Vec2 end, double height, double time);
    engine::Task intro_arc(engine::Vec2 end, double height, double time);
    engine::Task hop(engine::Vec2 end, double height, double time);
    engine::Task run_stage_1();
    engine::Task enter_stage_2();
    engine::Task run_stage_2();
    engine::Task low_hops(float x_end, float y_line, bool on_wire);
    engine::Task centre_lightning_attack();

    HazardContact contact_;
    engine::WeakRef<engine::Node2D> hero_;
    engine::WeakRef<ArcwrightLightning> centre_lightning_;
    bool battle_started_ = false;
    bool entering_stage_2_ = false;
    bool appear_left_ = true;
    bool shield_flashing_ = false;
    bool hopping_ = false;
    Attack last_attack_ = Attack::NONE;
    int last_attack_count_ = 0;
};

}  // namespace game
