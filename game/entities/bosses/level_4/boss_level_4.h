#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/random_number_generator.h"
#include "engine/render/node2d.h"
#include "game/entities/bosses/boss.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class AudioStreamPlayer;
class CollisionShape2D;
class Label;
class Tween;
}  // namespace engine

namespace game {

class BossLevel4Laser;

// The level-4 boss: a giant digging machine at the back of the arena. Its head is the only weak
// point; its right hand is a laser gun and its left hand a digging bucket, both hurting on
// contact. After its intro it runs an endless loop of a pause and one of five attacks drawn
// from a shuffled bag, and at 0 health throws its hands off, bursts around the head, drops the
// head to the floor and emits boss_dead. Positions of the parts are local to the boss, whose
// origin stands on the floor line.
class BossLevel4 : public engine::Node2D, public Boss {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_4/boss_level_4";
    static constexpr const char* HAND_SOURCE = "boss_4_hand";
    static constexpr double INTRO_FRAME_SEC = 0.28;
    static constexpr double INTRO_SETTLE_SEC = 0.35;
    static constexpr double HAND_FRAME_RATE = 10.0;
    static constexpr float HEAD_REST_ABOVE_FLOOR = 26.0f;
    static constexpr float HEAD_FALL_ROTATION = 0.25f;
    static constexpr double SWEEP_RETURN_SEC = 0.35;
    // A hand counts as at its pass's end within this distance.
    static constexpr float ARRIVAL_PX = 1.0f;
    // The slam and its chase keep the bucket this far inside the arena's limits.
    static constexpr float SLAM_EDGE_MARGIN = 22.0f;
    // Without markers the bucket sweeps run between points this far inside the limits.
    static constexpr float SWEEP_EDGE_MARGIN = 32.0f;
    // Shards start this far above the floor line, inside the limits by SHARD_EDGE_MARGIN.
    static constexpr float SHARD_DROP_HEIGHT = 190.0f;
    static constexpr float SHARD_EDGE_MARGIN = 8.0f;

    enum class Attack { NONE, LASER_SWEEP, SPIN_LASER, BUCKET_LOW, BUCKET_HIGH, BUCKET_SLAM };

    // A cycle of frames of a part's sheet: an animation of the sheet and how many frames it has.
    struct Frames {
        const char* animation;
        int count;
    };
    static constexpr Frames BODY_INTRO_FRAMES{"intro", 4};
    static constexpr Frames BODY_IDLE_FRAME{"idle", 1};
    static constexpr Frames HEAD_IDLE_FRAME{"idle", 1};
    static constexpr Frames HEAD_BROKEN_FRAME{"broken", 1};
    static constexpr Frames RIGHT_HAND_IDLE_FRAME{"idle", 1};
    static constexpr Frames RIGHT_HAND_CHARGE_FRAMES{"charge", 3};
    static constexpr Frames RIGHT_HAND_ROTATED_FRAME{"rotated", 1};
    static constexpr Frames RIGHT_HAND_ROTATED_CHARGE_FRAMES{"rotated_charge", 3};
    static constexpr Frames LEFT_HAND_IDLE_FRAME{"idle", 1};
    static constexpr Frames LEFT_HAND_SLAM_FRAME{"slam", 1};

    BossLevel4();
    ~BossLevel4() override;

    // ---- Settings: body, health and death ----
    bool fast_test = false;
    int max_hp = 120;
    int hand_damage = 4;
    int laser_damage = 3;
    double knockback = 180.0;
    double touch_damage_delay = 0.35;
    double attack_prepare_delay = 2.0;
    double hurt_blink_duration = 0.12;
    double arena_left_x = 256.0;
    double arena_right_x = 512.0;
    double arena_floor_y = 176.0;
    double head_bob_pixels = 2.0;
    double head_bob_speed = 2.2;
    engine::Vec2 right_hand_idle_radius{4, 3};
    engine::Vec2 left_hand_idle_radius{4, 3};
    double hand_idle_speed = 1.8;
    bool enable_laser_sweep = true;
    bool enable_spin_laser = true;
    bool enable_bucket_low_sweep = true;
    bool enable_bucket_high_sweep = true;
    bool enable_bucket_slam = true;
    int death_explosion_count = 10;
    double death_explosion_interval = 0.12;
    double death_explosion_sound_interval = 0.5;
    double head_fall_time = 1.4;
    double head_bounce_height = 4.0;
    double head_bounce_up_time = 0.14;
    double head_bounce_down_time = 0.12;
    engine::Vec2 death_hand_knockback{120, -180};
    double death_hand_gravity = 500.0;
    double death_hand_rotation_speed = 4.0;
    double death_hand_offscreen_offset = 60.0;
    double death_hand_remove_time = 1.0;

    // ---- Settings: laser sweep ----
    double sweep_hand_y = -142.0;
    double sweep_overshoot = 26.0;
    double sweep_safe_spot_width = 48.0;
    double sweep_speed = 56.0;
    double sweep_speed_max = 140.0;
    double sweep_speed_ramp_time = 1.8;
    double sweep_rage_hp_ratio = 0.7;
    double sweep_approach_time = 0.55;
    double sweep_shot_interval = 0.12;
    double sweep_shot_speed = 480.0;
    engine::Vec2 sweep_shot_origin_offset{0, 8};
    double sweep_shot_width = 6.0;

    // ---- Settings: spin laser ----
    engine::Vec2 spin_center_offset{0, -88};
    double spin_radius = 96.0;
    double spin_radius_2 = 128.0;
    double spin_setup_time = 0.35;
    double spin_charge_time = 0.7;
    int spin_warmup_blink_count = 3;
    double spin_warmup_first_blink_time = 0.24;
    double spin_warmup_last_blink_time = 0.08;
    double spin_rotation_count = 1.0;
    double spin_turn_duration = 4.5;
    double spin_laser_width = 7.0;
    double spin_return_time = 0.35;
    double spin_right_hand_facing_offset = 0.0;
    double spin_left_hand_facing_offset = 0.0;
    engine::Vec2 spin_laser_origin_offset{-12, 0};
    engine::Vec2 spin_laser_target_offset{0, 0};

    // ---- Settings: bucket sweeps ----
    double bucket_low_y = -34.0;
    double bucket_high_y = -104.0;
    double bucket_sweep_descend_time = 0.5;
    double bucket_sweep_return_time = 0.9;
    double bucket_sweep_initial_speed = 60.0;
    double bucket_sweep_acceleration = 40.0;

    // ---- Settings: bucket slam ----
    double slam_hover_y = -140.0;
    double slam_ground_y = -24.0;
    double slam_approach_time = 0.6;
    double slam_approach_rotation = 0.0;
    double slam_follow_speed = 70.0;
    double slam_trigger_hold_time = 2.0;
    double slam_chase_timeout = 5.0;
    double slam_agro_decay_rate = 0.5;
    double slam_follow_speed_max_scale = 2.2;
    double slam_windup_height = 12.0;
    double slam_windup_time = 0.18;
    double slam_drop_time = 0.16;
    double slam_rest_time = 0.55;
    double slam_recover_time = 0.35;
    int slam_count = 2;
    int shard_count = 14;
    double slam_collision_rotation = M_PI / 2;
    engine::Vec2 slam_collision_position{0, 0};
    engine::Vec2 slam_dust_offset{16, 18};
    int slam_dust_z_index = 100;

    // ---- Scenes, textures and sounds (empty: left out) ----
    std::string laser_scene;
    std::string dust_scene;
    std::string shard_scene;
    std::string blow_effect_scene;
    std::vector<std::string> shard_textures;
    std::string hurt_sound;
    std::string explosion_sound;
    std::string head_fall_sound;
    std::string laserbeam_pre_sound;
    std::string laserbeam_sound;
    std::string lasergun_sound;
    std::string shovel_side_sound;
    std::string shovelpress_pre_sound;
    std::string shovelpress_sound;

    // ---- Parts (built by the constructor; the optional ones may be removed before ready) ----
    engine::AnimatedSprite2D* body_sprite = nullptr;
    engine::Area2D* head = nullptr;
    engine::AnimatedSprite2D* head_sprite = nullptr;
    engine::Area2D* right_hand = nullptr;
    engine::AnimatedSprite2D* right_hand_sprite = nullptr;
    engine::Area2D* left_hand = nullptr;
    engine::AnimatedSprite2D* left_hand_sprite = nullptr;
    engine::CollisionShape2D* left_hand_hit_box = nullptr;
    engine::Area2D* slam_trigger = nullptr;
    engine::Label* state_text = nullptr;
    engine::WeakRef<engine::Node2D> bucket_sweep_left_marker;
    engine::WeakRef<engine::Node2D> bucket_sweep_right_marker;

    // ---- Run-time fields ----
    int current_hp = 0;
    bool active = false;
    bool invulnerable = true;
    bool is_dead = false;
    engine::RandomNumberGenerator rng;
    std::vector<Attack> attack_bag;
    bool right_hand_busy = false;
    bool left_hand_busy = false;
    double touch_timer = 0.0;
    bool slam_player_inside = false;
    // Every laser the boss has spawned that may still exist.
    std::vector<engine::WeakRef<BossLevel4Laser>> active_lasers;
    // The attack running now (NONE between attacks) and how many attacks have started.
    Attack current_attack = Attack::NONE;
    int attacks_started = 0;

    // `boss_dead` comes once, at the end of the death sequence.

    engine::Task play_intro(engine::Vec2 landing_position);
    void start_battle();
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;

    // The next attack out of the bag (refilled with the enabled attacks, shuffled, when empty).
    Attack pick_next_attack();
    // The enabled attacks in enum order.
    std::vector<Attack> enabled_attacks() const;
    // Whether the laser sweep runs at its rage speed (health at or below its ratio).
    bool is_sweep_in_rage_mode() const;
    // The sweep hand's speed `sweep_clock` seconds into a laser sweep.
    double current_sweep_speed(double sweep_clock) const;
    // `target` when within `max_delta` of `current`, else `current` moved by `max_delta`.
    static double move_toward_float(double current, double target, double max_delta);
    // The hero's global x, or the middle of the arena without one.
    double player_x() const;
    // The text the debug label shows now.
    const std::string& state_label() const { return state_label_; }
    // Whether the beam sound's pair is sounding or about to (the pre-sound, then the loop).
    bool laserbeam_sound_playing() const;

protected:
    void _ready() override;
    void _process(double delta_sec) override;

private:

    void build_scene();
    void set_state(const char* text);
    void set_combat_enabled(bool enabled);
    void set_slam_trigger_enabled(bool enabled);
    void show_frame(engine::AnimatedSprite2D* sprite, const Frames& frames, int index = 0);
    void start_right_hand_animation(const Frames& frames);
    void stop_right_hand_animation();
    void update_idle_motion(double delta_sec);
    void on_hand_body_entered(engine::Area2D* hand, engine::Node2D* body);
    void on_hand_area_entered(engine::Area2D* hand, engine::Area2D* area);
    void damage_player(engine::Area2D* hand, engine::Node2D* target);
    void blink_head();
    void free_lasers();
    void forget_laser(BossLevel4Laser* laser);
    engine::Node* spawn_container() const;
    BossLevel4Laser* spawn_laser();
    void play_sound(const std::string& path) const;

    engine::Task wait_unpaused();
    // A sine tween easing in and out for a hand or head move, killed when the boss dies.
    std::shared_ptr<engine::Tween> hand_tween();
    engine::Task move_node_to_local(engine::Node2D* node, engine::Vec2 target, double duration);
    engine::Task move_node_with_rotation(engine::Node2D* node, engine::Vec2 target_position, double target_rotation,
                                         double duration);
    engine::Task move_two_nodes_to_local(engine::Node2D* node_a, engine::Vec2 target_a, engine::Node2D* node_b,
                                         engine::Vec2 target_b, double duration);
    engine::Task run_attack_loop();
    engine::Task run_attack(Attack attack);
    engine::Task die();
    engine::Task run_hand_death_fall(engine::Area2D* hand, float sign, double turn_speed);
    engine::Task play_death_explosions();
    engine::Task drop_head();
    engine::Task play_laserbeam_sound();
    void stop_laserbeam_sound();

    // The attacks (boss_level_4_attacks.cpp).
    bool fighting() const { return active && !is_dead; }
    engine::Task laser_sweep_attack();
    engine::Task run_sweep_leg(double target_x, bool moving_right, double& sweep_clock);
    void spawn_laser_shot();
    engine::Task spin_laser_attack();
    engine::Task play_spin_warmup_blinks(bool reverse);
    BossLevel4Laser* spawn_persistent_laser();
    void lay_beam(BossLevel4Laser* beam);
    engine::Task return_spin_hands();
    engine::Task bucket_sweep_attack(bool high);
    engine::Task bucket_slam_attack();
    engine::Task run_slam_chase_until_agro();
    engine::Task slam_bucket_once();
    void set_left_hand_slam_collision(bool slam);
    void spawn_shards();
    engine::Task spawn_shard_delayed(double delay);
    bool player_in_slam_trigger() const;
    float sweep_end_x(const engine::WeakRef<engine::Node2D>& marker, bool right) const;

    engine::Vec2 head_base_;
    engine::Vec2 right_hand_base_;
    engine::Vec2 left_hand_base_;
    engine::Vec2 left_hit_box_base_;
    float left_hit_box_base_rotation_ = 0;
    double head_clock_ = 0;
    double right_hand_clock_ = 0;
    double left_hand_clock_ = 0;
    bool right_hand_was_busy_ = false;
    bool left_hand_was_busy_ = false;
    bool right_hand_animating_ = false;
    double right_hand_animation_clock_ = 0;
    Frames right_hand_frames_ = RIGHT_HAND_IDLE_FRAME;
    std::string state_label_;
    double frame_delta_ = 0;
    engine::AudioStreamPlayer* laserbeam_pre_player_ = nullptr;
    engine::AudioStreamPlayer* laserbeam_player_ = nullptr;
    bool laserbeam_loop_pending_ = false;
    std::vector<std::weak_ptr<engine::Tween>> hand_tweens_;
};

}  // namespace game
