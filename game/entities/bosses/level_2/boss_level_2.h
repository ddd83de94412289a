#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/random_number_generator.h"
#include "engine/physics/character_body_2d.h"
#include "game/entities/bosses/boss.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class AudioStreamPlayer;
class CollisionShape2D;
class Label;
}  // namespace engine

namespace game {

class BossLevel2Bomb;

// The level-2 boss: a heavy dock brute fought on a flat floor between two x limits. In battle it
// idles, faces the hero and picks a ram across the arena, a bomb thrown at him or a series of
// jumps to the far limit, never the same attack three times running. A hit that brings it to
// half health makes it rage three times, growing by a tenth each time, into a faster, harder
// second phase. At 0 health it is thrown into the air, lands knocked out with a looping sound,
// and only then emits boss_dead. It moves itself by setting its position (no slide movement).
class BossLevel2 : public engine::CharacterBody2D, public Boss {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_2/boss_level_2";
    static constexpr const char* SHEET = "sprites/bosses/boss_2_body";
    // The damage source of a body hit; every source of this boss begins with it.
    static constexpr const char* SOURCE = "boss_2";
    static constexpr double BLINK_SEC = 0.1;
    static constexpr double INTRO_LANDING_SEC = 0.45;
    static constexpr double INTRO_DEMONSTRATION_SEC = 1.0;
    static constexpr float INTRO_START_SIDE_PX = 180;
    static constexpr float INTRO_START_HEIGHT_PX = 150;
    static constexpr double RAM_WIND_UP_SEC = 0.35;
    static constexpr double RAM_STOPPED_SPEED = 3.0;
    static constexpr double BOMB_RAISE_SEC = 0.45;
    static constexpr double BOMB_THROW_SEC = 0.35;
    static constexpr double MIN_JUMP_FLIGHT_SEC = 0.1;
    static constexpr float KNOCKOUT_THROW_UP = -160;

    enum class Attacks { RAM, BOMB, JUMP };

    BossLevel2();
    ~BossLevel2() override;

    // ---- Settings (both phases) ----
    bool fast_test = false;
    int max_hp = 60;
    double body_damage_delay = 0.1;
    double gravity = 650;
    std::vector<int> run_step_frames{0, 2};
    float arena_left_x = 24;
    float arena_right_x = 232;
    float arena_floor_y = 176;
    float target_reach_distance = 2;
    std::string bomb_scene;
    int phase_2_rage_repeat_count = 3;
    double phase_2_rage_scale_increase = 0.1;
    double intro_jump_duration = 1.0;
    double intro_jump_arc_height = 96;
    std::shared_ptr<const engine::AudioStream> hurt_sound, run_sound, landing_sound, aggressive_sound;
    std::shared_ptr<const engine::AudioStream> knockout_start_sound, knockout_loop_sound;

    // ---- Settings (phase 1, then phase 2) ----
    int damage = 4, phase_2_damage = 5;
    double knockback = 160, phase_2_knockback = 180;
    double idle_decision_delay = 1.5, phase_2_idle_decision_delay = 1.0;
    double ram_speed = 160, phase_2_ram_speed = 200;
    double ram_acceleration = 800, phase_2_ram_acceleration = 1000;
    double ram_brake_acceleration = 500, phase_2_ram_brake_acceleration = 600;
    double bomb_hold_time = 1.0, phase_2_bomb_hold_time = 0.75;
    int bomb_damage = 4, phase_2_bomb_damage = 5;
    double bomb_flight_speed = 150, phase_2_bomb_flight_speed = 190;
    int jump_count_limit = 3, phase_2_jump_count_limit = 4;
    double jump_velocity = -260, phase_2_jump_velocity = -300;
    double landing = 0.35, phase_2_landing = 0.25;

    // ---- Parts (built by the constructor) ----
    engine::AnimatedSprite2D* animator = nullptr;
    engine::Node2D* flip_base = nullptr;
    engine::Area2D* hurt_box = nullptr;
    engine::Area2D* body_damage_area = nullptr;
    engine::CollisionShape2D* body_collision = nullptr;
    engine::Node2D* bomb_hand_point = nullptr;
    engine::Label* state_text = nullptr;

    // ---- Run-time state ----
    int current_hp = 0;
    bool active = false;
    bool invulnerable = true;
    bool is_dead = false;
    bool is_phase_2 = false;
    bool pending_phase_2 = false;
    bool is_transitioning_phase_2 = false;
    int facing_direction = -1;
    Attacks last_attack = Attacks::RAM;
    int same_attack_count = 0;
    bool is_airborne = false;
    bool is_knockout_falling = false;
    engine::Vec2 motion_velocity;

    // `boss_dead` comes once, when the knocked-out boss lies on the floor.
    // Emitted once, at the killing hit (the knockout throw follows).
    engine::Signal<> death_started;
    // Emitted at every landing on the floor.
    engine::Signal<> landed;
    // Emitted when a ram's run or braking has ended.
    engine::Signal<> ram_leg_done;
    // Emitted when the intro jump has reached its landing point.
    engine::Signal<> intro_jump_done;

    // The intro jump onto `landing_position` (level coordinates); returns when the boss stands.
    engine::Task play_intro(engine::Vec2 landing_position);
    void start_battle();
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    void body_damage(engine::Node2D* target);
    void stop_knockout_sound();
    void set_shader_intensity(float value);
    double my_move_toward(double current, double target, double max_delta) const;

    // The next attack: never the same three times running.
    Attacks pick_attack();
    // The generator the attack pick draws from.
    engine::RandomNumberGenerator& rng() { return rng_; }
    // The held bomb, if any.
    BossLevel2Bomb* held_bomb() const;
    // The boss's scale when it was made (the rage grows it from there).
    engine::Vec2 base_scale() const { return base_scale_; }
    // Whether the knockout loop has been asked for and not yet stopped.
    bool knockout_loop_wanted() const { return knockout_loop_wanted_; }
    engine::AudioStreamPlayer* knockout_start_player() const { return knockout_start_player_; }
    engine::AudioStreamPlayer* knockout_loop_player() const { return knockout_loop_player_; }
    // The activity shown on the debug label ("Idle", "Ram", ...).
    const std::string& activity() const { return activity_; }

    // Phase-dependent values.
    int current_damage() const { return is_phase_2 ? phase_2_damage : damage; }
    double current_knockback() const { return is_phase_2 ? phase_2_knockback : knockback; }
    double current_idle_delay() const { return is_phase_2 ? phase_2_idle_decision_delay : idle_decision_delay; }
    double current_ram_speed() const { return is_phase_2 ? phase_2_ram_speed : ram_speed; }
    double current_ram_acceleration() const { return is_phase_2 ? phase_2_ram_acceleration : ram_acceleration; }
    double current_ram_brake() const { return is_phase_2 ? phase_2_ram_brake_acceleration : ram_brake_acceleration; }
    double current_bomb_hold_time() const { return is_phase_2 ? phase_2_bomb_hold_time : bomb_hold_time; }
    int current_bomb_damage() const { return is_phase_2 ? phase_2_bomb_damage : bomb_damage; }
    double current_bomb_flight_speed() const { return is_phase_2 ? phase_2_bomb_flight_speed : bomb_flight_speed; }
    int current_jump_limit() const { return is_phase_2 ? phase_2_jump_count_limit : jump_count_limit; }
    double current_jump_velocity() const { return is_phase_2 ? phase_2_jump_velocity : jump_velocity; }
    double current_landing() const { return is_phase_2 ? phase_2_landing : landing; }

    // Runs one attack to its end (the attack loop's step 5; public for the tables).
    engine::Task run_attack(Attacks attack);

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    enum class Motion { NONE, INTRO, RAM_RUN, RAM_BRAKE };

    void build_scene();
    void set_combat(bool enabled);
    void face_hero();
    void set_facing(int direction);
    void set_activity(const std::string& text);
    void play(const std::string& animation);
    engine::Task play_for(const std::string& animation, double seconds);
    bool fighting() const { return active && !is_dead; }
    float clamp_to_arena(float x) const;
    void emit_shake();
    void play_clip(const std::shared_ptr<const engine::AudioStream>& clip) const;

    engine::Task attack_loop();
    engine::Task ram();
    engine::Task throw_bomb();
    engine::Task jump_series();
    engine::Task rage();
    engine::Task die(engine::Vec2 direction, double force);
    engine::Task play_knockout_sound();
    void free_held_bomb();
    void step_airborne(double delta_sec);
    void step_ram(double delta_sec);
    void step_intro(double delta_sec);
    void on_frame_changed();
    void on_contact_entered(engine::Node2D* body);
    void on_contact_exited(engine::Node2D* body);

    engine::RandomNumberGenerator rng_;
    engine::Vec2 base_scale_{1, 1};
    engine::WeakRef<BossLevel2Bomb> held_bomb_;
    engine::WeakRef<engine::Node2D> contact_hero_;
    double contact_timer_ = 0.0;
    int fast_test_hits_ = 0;
    bool running_ = false;
    bool knockout_loop_wanted_ = false;
    bool dead_emitted_ = false;
    Motion motion_ = Motion::NONE;
    double ram_target_x_ = 0;
    engine::Vec2 intro_start_, intro_landing_;
    double intro_elapsed_ = 0;
    std::string activity_;
    engine::AudioStreamPlayer* knockout_start_player_ = nullptr;
    engine::AudioStreamPlayer* knockout_loop_player_ = nullptr;
};

}  // namespace game
