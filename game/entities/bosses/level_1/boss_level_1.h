#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/physics/character_body_2d.h"
#include "game/entities/bosses/boss.h"
#include "game/entities/bosses/level_1/boss_1_rocket.h"
#include "game/entities/enemy/hazard_contact.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class CollisionShape2D;
class Label;
class RayCast2D;
class StaticBody2D;
}  // namespace engine

namespace game {

class BaseState;
class BaseStateMachine;
class Boss1Ball;

// The level-1 boss: a wheeled war machine with a machine gun and a flame tower, fought in three
// stages with hit points of their own. Stage 1 stands and cycles a rocket strike, a flame strike
// and a machine-gun burst (the gun is blown off at half, the tower at zero); stage 2 rides back
// and forth under falling rockets; stage 3 is a crane whose ball sweeps and drops along the
// floor. It is not an Enemy: no kill report, no off-screen sleep, no drops. The arena director
// places it, drives its entrance through four of its states and starts stage 1; from then on it
// runs by itself until it emits boss_dead.
class BossLevel1 : public engine::CharacterBody2D, public Boss {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_1/boss_level_1";
    static constexpr const char* SHEET = "sprites/bosses/boss_1_body";
    // The damage source of a body hit; every source of this boss begins with it.
    static constexpr const char* SOURCE = "boss_1";
    static constexpr double STAGE_SETTLE_SEC = 0.5;
    static constexpr double LOOP_TICK_SEC = 0.1;
    static constexpr double STAGE_2_PASS_SEC = 0.5;
    static constexpr double BALL_HOLD_SEC = 0.5;
    static constexpr float BALL_RISE_PX = 32;
    static constexpr double BLINK_SEC = 0.1;
    static constexpr float BLINK_END = 0.2f;
    // Where falling rockets are made (level coordinates): above the middle of the screen.
    static constexpr engine::Vec2 ROCKET_DROP_POINT{128, -50};
    // Hurt boxes are seen by the hero's shots on the enemies' layer; the body zones look for
    // the hero's body; the stage-1 shape stops the hero like a wall.
    static constexpr uint32_t SOLID_LAYER = 1u;

    enum class Stages { NONE, STAGE_1, STAGE_2, STAGE_3 };

    BossLevel1();
    ~BossLevel1() override;

    // ---- Settings ----
    bool fast_test = false;
    int damage = 4;
    double knockback = 160.0;
    double movement_speed = 100.0;
    double movement_acceleration = 500.0;
    int stage_1_hp = 20;
    int stage_1_rocket_damage = 4;
    double stage_1_rocket_start_speed = 100;
    double stage_1_rocket_acceleration = 2200;
    double stage_1_rocket_max_speed = 1800;
    double stage_1_rocket_launch_delay = 0.5;
    double stage_1_rocket_fall_start_speed = 100;
    double stage_1_rocket_fall_acceleration = 1500;
    double stage_1_rocket_fall_max_speed = 600;
    int stage_1_flame_damage = 4;
    double stage_1_flame_speed = 200;
    double stage_1_flame_delay = 2.0;
    int stage_1_bullet_damage = 4;
    double stage_1_bullet_speed = 400;
    int stage_1_bullet_count = 10;
    double stage_1_bullet_shoot_delay = 0.2;
    double stage_1_idle_delay = 2.0;
    double stage_1_machinegun_delay = 2.0;
    int stage_2_hp = 20;
    int stage_2_rocket_prepare_count = 3;
    int stage_2_rocket_count = 20;
    double stage_2_rocket_spawn_start_delay = 1;
    double stage_2_rocket_delay = 2;
    int stage_2_rocket_damage = 4;
    double stage_2_rocket_fall_start_speed = 100;
    double stage_2_rocket_fall_acceleration = 1500;
    double stage_2_rocket_fall_max_speed = 600;
    double stage_2_move_forward_speed = 500;
    double stage_2_move_forward_acceleration = 500;
    double stage_2_move_backward_speed = 200;
    double stage_2_move_backward_acceleration = 300;
    int stage_3_hp = 20;
    int stage_3_ball_damage = 4;
    double stage_3_ball_move_speed = 100;
    double stage_3_ball_move_acceleration = 100;

    // ---- Parts (built by the constructor) ----
    Boss1Ball* stage_3_ball = nullptr;
    engine::AnimatedSprite2D* body_animator = nullptr;
    engine::AnimatedSprite2D* wheel_animator = nullptr;
    engine::AnimatedSprite2D* machinegun_animator = nullptr;
    engine::AnimatedSprite2D* flametower_animator = nullptr;
    engine::Node2D* dust_spawn_point = nullptr;
    engine::Area2D* hurt_box_stage_1 = nullptr;
    engine::Area2D* hurt_box_stage_2 = nullptr;
    engine::Area2D* hurt_box_stage_3 = nullptr;
    engine::Area2D* hurt_bound_stage_1 = nullptr;
    engine::Area2D* hurt_bound_stage_2 = nullptr;
    engine::Area2D* hurt_bound_stage_3 = nullptr;
    engine::StaticBody2D* solid_body = nullptr;
    engine::CollisionShape2D* boss_bound_stage_1 = nullptr;
    std::shared_ptr<const engine::AudioStream> hurt_sound;
    engine::Label* stage_text = nullptr;
    engine::Label* state_text = nullptr;

    BaseStateMachine* state_machine = nullptr;
    BaseState* idle_state = nullptr;
    BaseState* dialogue_state = nullptr;
    BaseState* ride_state = nullptr;
    BaseState* ride_to_idle_state = nullptr;
    BaseState* idle_to_ride_state = nullptr;
    BaseState* load_missiles_state = nullptr;
    BaseState* attack_missiles_state = nullptr;
    BaseState* attack_flametower_state = nullptr;
    BaseState* attack_machinegun_state = nullptr;
    BaseState* to_crane_state = nullptr;
    BaseState* blow_flametower_state = nullptr;
    BaseState* blow_machinegun_state = nullptr;
    BaseState* attack_ride_state = nullptr;
    BaseState* ride_to_crane_place_state = nullptr;
    BaseState* attack_crane_state = nullptr;
    BaseState* dead_state = nullptr;

    // ---- Run-time fields ----
    Stages current_stage = Stages::NONE;
    int current_hp = 0;
    bool invulnerable = true;
    bool stage_running = false;
    int64_t _stage_loop_id = 0;
    bool is_machinegun_active = true;
    bool is_flametower_active = true;
    bool hit_by_body_in_stage_2 = false;
    bool is_ball_bound_set = false;
    engine::Vec2 left_down_point, right_down_point, left_up_point, right_up_point;

    // `boss_dead` comes once, after the death explosions have played.
    // Emitted once, at the final blow (the death explosions follow).
    engine::Signal<> death_started;

    // Sets up and starts a stage (not waited for by the caller).
    void set_stage(Stages stage);
    engine::Task set_stage_async(Stages stage);
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    // `target` when it is within `max_delta` of `current`, else `current` moved by `max_delta`.
    double my_move_toward(double current, double target, double max_delta) const;
    // Enters `state` (returns it, or null when the machine refused the entry).
    BaseState* enter(BaseState* state, const engine::Variant& params = {});
    // Waits for `state`'s completion when its entry was accepted.
    engine::Task enter_and_wait(BaseState* state, engine::Variant params = {});
    // Whether the loop numbered `id` is still the one to run.
    bool is_stage_loop_actual(int64_t id) const { return stage_running && id == _stage_loop_id; }
    // A game-time wait that stands still while the game is paused.
    static engine::Task pausable_wait(double seconds);
    // The sound clip at `path` played once, unless sound is muted; empty paths are skipped.
    static void play_sound(const std::string& path);
    // Whether the boss body (or the ball, after its death) has sent its boss_dead.
    bool is_defeated() const { return defeated_; }
    // A rocket's flight: start speed, acceleration, top speed and damage.
    struct RocketFlight {
        double start_speed;
        double acceleration;
        double max_speed;
        int damage;
    };
    // A pooled rocket at `global_at` with `flight`, launched `direction` after `delay` seconds.
    void spawn_rocket(engine::Vec2 global_at, const RocketFlight& flight, Boss1Rocket::Direction direction, double delay);
    // A point given in the level's frame (the boss's parent), in global coordinates.
    engine::Vec2 level_point(engine::Vec2 point) const;
    // The x of the room's left and right edges (the stage-3 fallback when a ball ray finds no wall).
    float room_left_x = 0;
    float room_right_x = 256;
    // The hero hit by the body zone of the current stage, when one is due.
    void body_damage(engine::Node2D* target);
    // The boss's hit blink.
    void set_shader_intensity(float value);

    // Sounds named by the states.
    std::string rocket_launch_sound = "audio/player/mekk_rocket";
    std::string flame_ready_sound = "audio/player/mekk_energy";
    std::string flame_sound = "audio/player/mekk_fly";
    std::string bullet_spawn_sound = "audio/player/mekk_laser";
    std::string blow_sound = "audio/player/mekk_bomb_blow";
    std::string ride_sound = "audio/player/mekk_dash";
    std::string transform_sound = "audio/player/switch_form";
    std::string ball_move_sound = "audio/player/rope_climb";

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    void build_scene();
    void build_states();
    void on_hurt_bound_entered(engine::Node2D* body);
    void on_hurt_bound_exited(engine::Node2D* body);
    engine::Area2D* current_hurt_bound() const;
    // Hurt boxes, body zones and the solid shape all off (at the end of the step).
    void switch_off_contacts();
    void switch_on_contacts(Stages stage);
    void start_stage_loop();
    engine::Task run_stage_loop();
    engine::Task stage_1_pass(int64_t id);
    engine::Task stage_3_pass(int64_t id);
    engine::Task wind_up_ball();
    engine::Task fly_ball(engine::Vec2 target);
    engine::Task react_to_hit();
    engine::Task die();

    HazardContact contact_;
    bool defeated_ = false;
};

}  // namespace game
