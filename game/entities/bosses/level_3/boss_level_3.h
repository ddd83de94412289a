#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/random_number_generator.h"
#include "engine/physics/character_body_2d.h"
#include "engine/render/texture.h"
#include "game/entities/bosses/boss.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class AudioStream;
class AudioStreamPlayer;
}  // namespace engine

namespace game {

class BossLevel3Bomb;
class BossLevel3DoorPiece;

// The level-3 boss: a truck with a gunner on board that chases the hero along an endless road.
// The truck stays pinned at the left of the screen; the arena drifts the hero and the road left
// at the scroll speed the truck announces. Phase 1 rams or has the gunner shoot; at half health
// the gunner breaks down and phase 2 lobs bombs. It speeds up at 75 % health and again when
// phase 2 begins, and after its death coasts to a stop before it announces boss_dead.
class BossLevel3 : public engine::CharacterBody2D, public Boss {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_3/boss_level_3";
    static constexpr const char* TRUCK_SHEET = "sprites/bosses/boss_3_truck";
    static constexpr const char* GUNNER_SHEET = "sprites/bosses/boss_3_gunner";
    static constexpr const char* FIRE_SHEET = "sprites/bosses/boss_3_fire";
    static constexpr const char* DOOR_SHEET = "sprites/bosses/boss_3_door";
    // Every damage source of this boss begins with it (how a death is put down to the truck).
    static constexpr const char* SOURCE = "boss_3";
    static constexpr double INTRO_DRIVE_SEC = 1.4;
    static constexpr double SHOT_WINDUP_SEC = 0.12;
    static constexpr double SHOT_RECOVER_SEC = 0.18;

    enum class Phase { PHASE_1, PHASE_2, DEAD };
    enum class Phase1Attack { RAM, BULLET };

    BossLevel3();
    ~BossLevel3() override;

    // ---- Settings ----
    bool fast_test = false;
    int max_hp = 100;
    int damage = 4;
    double knockback = 280;
    double body_damage_delay = 0.15;
    std::shared_ptr<const engine::AudioStream> hurt_sound;
    // The engine's roar through a ram (on a player of the truck's own, bus "SFX"), the loop over
    // an explosion circle (the game's loop player) and the gunner's shot; none: silent.
    std::shared_ptr<const engine::AudioStream> pressing_sound;
    std::shared_ptr<const engine::AudioStream> blow_loop_sound;
    std::shared_ptr<const engine::AudioStream> snarvel_shoot_sound;
    engine::Color hurt_blink_color{1.0f, 0.08f, 0.05f, 1.0f};
    double hurt_blink_duration = 0.18;
    double base_scroll_speed = 45;
    double final_stop_time = 4.0;
    double attack_delay = 4.0;
    double min_attack_delay = 1.0;
    double phase1_75_hp_attack_delay_reduction = 0.5;
    double phase1_75_hp_ram_forward_acceleration_bonus = 200;
    double phase1_75_hp_ram_return_acceleration_bonus = 100;
    double phase1_75_hp_scroll_speed_percent_increase = 10;
    double phase2_ready_attack_delay_reduction = 0.5;
    double phase2_ready_scroll_speed_percent_increase = 10;
    double ram_offset = 42;
    double ram_right_margin = 12;
    double ram_time = 0.35;
    double ram_return_time = 0.7;
    double ram_animation_speed_scale = 2.0;
    double ram_animation_speed_duration = 0.35;
    double ram_forward_acceleration = 900;
    double ram_return_acceleration = 500;
    // The pooled dust puff a ram raises behind the wheels (empty: no dust), how often, and
    // whether it is mirrored on the way forward and back.
    std::string ram_dust_scene;
    double ram_dust_interval = 0.1;
    bool ram_dust_flip_h_forward = false;
    bool ram_dust_flip_h_return = true;
    // The gunner's bullet scene; empty gives a gunner who animates and fires nothing.
    std::string bullet_scene;
    // The rolling bomb's scene; empty gives phase-2 attacks that only wait.
    std::string bomb_scene;
    float bomb_target_floor_y = 176;
    // The explosion puff of the transition and the death; empty keeps their timing, unseen.
    std::string blow_prefab;
    double phase2_transition_duration = 0.5;
    // The door's pieces, burst off when phase 2 begins: the scene (empty: no burst), one
    // texture per kind, the markers they burst from (kind i from marker i modulo their count)
    // and how many pieces of each kind (1 for a kind with no entry).
    std::string door_piece_scene;
    std::vector<engine::Texture> door_textures;
    std::vector<engine::Node2D*> door_spawn_points;
    std::vector<int> door_texture_spawn_counts{1, 1, 1};
    double door_burst_up_speed = 320;
    float door_spawn_lift = 16;
    double door_spawn_spread = 40;
    double phase2_transition_blow_delay = 0.06;
    double death_explosion_duration = 2.0;
    double death_explosion_blow_delay = 0.15;
    double death_post_explosion_wait = 1.0;
    double snarvel_bob_pixels = 1.0;

    // ---- Parts (built by the constructor) ----
    engine::AnimatedSprite2D* truck_animator = nullptr;
    engine::AnimatedSprite2D* snarvel_animator = nullptr;
    engine::Area2D* hurt_box = nullptr;
    engine::Area2D* body_damage_area = nullptr;
    engine::Node2D* bullet_spawn_point = nullptr;
    engine::Node2D* bomb_spawn_point = nullptr;
    engine::Node2D* dust_spawn_point = nullptr;
    std::vector<engine::Node2D*> blow_points;
    std::vector<engine::AnimatedSprite2D*> fire_points;

    // ---- Run-time state ----
    int current_hp = 0;
    Phase phase = Phase::PHASE_1;
    bool active = false;
    bool invulnerable = true;
    bool is_dead = false;
    bool is_ramming = false;
    bool is_transitioning_phase_2 = false;
    // The x the truck is pinned to (the arena writes it) and the road speed the battle starts from.
    double arena_left_x = 0;
    double ground_scroll_speed = 28.0;
    double current_scroll_speed = 0;
    int fire_step_hp = 1;
    int shown_fire_count = 0;
    // Explosions set off so far by the transition and the death (each one a blow at a marker).
    int blows_played = 0;
    // Dust puffs raised by rams so far.
    int dust_puffs = 0;

    // The road's scroll speed in pixels per second, on every change.
    engine::Signal<float> scroll_speed_changed;
    // The factor the enrages have raised the scroll speed by, after every change of it.
    engine::Signal<float> scroll_enrage_multiplier_changed;
    // The killing hit: the death sequence begins (`boss_dead` comes once, at its end).
    engine::Signal<> death_started;

    // Drives the truck in from `spawn_offset_x` left of `landing_position` and pins it there.
    engine::Task play_intro(engine::Vec2 landing_position, float spawn_offset_x = -220.0f);
    void start_battle();
    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    // The contact hit: the hero is always pushed to the right.
    void body_damage(engine::Node2D* target);

    // The pause before the next attack, after the enrages.
    double effective_attack_delay() const;
    // The phase-1 attack to perform next (never a third equal one in a row) and its record.
    Phase1Attack choose_phase_1_attack();
    void record_phase_1_attack(Phase1Attack attack);
    // The right end of a ram from the anchor: the screen's right edge less the margin.
    double ram_target_x() const;
    bool is_frozen() const { return frozen_; }
    bool is_raising_dust() const { return dust_on_; }
    bool dust_mirrored() const { return dust_flip_; }
    // The player of the ram sound, made when ready if the clip is set.
    engine::AudioStreamPlayer* pressing_player() const { return pressing_player_; }

protected:
    void _ready() override;
    void _physics_process(double delta_sec) override;
    void _exit_tree() override;

private:
    void build_scene();
    // The length of one physics step.
    double step_sec() const { return 1.0 / get_tree()->physics_ticks_per_second(); }
    void set_contacts(bool on);
    void pin_to_anchor();
    void set_scroll_speed(double value);
    void apply_scroll_speed();
    void apply_75_enrage();
    void apply_phase_2_enrage();
    void update_fire();
    void reset_fires();
    void freeze_truck();
    void update_bob();
    void start_dust(bool flip_h);
    void stop_dust();
    void update_dust(double delta_sec);
    void stop_ram_sound();
    void stop_blow_loop();
    void on_body_entered(engine::Node2D* body);
    void on_body_exited(engine::Node2D* body);
    engine::Task run_attack_loop();
    engine::Task wait_attack_cooldown();
    engine::Task ram_attack();
    engine::Task ram_move(double from_x, double to_x, double acceleration, double fallback_sec, bool ease_in);
    engine::Task shoot_bullet();
    engine::Task shoot_bomb();
    void throw_bomb();
    // An instance of `scene` added to the shared objects container at `global_at`.
    engine::Node2D* spawn_in_container(const std::string& scene, engine::Vec2 global_at);
    engine::Task switch_to_phase_2();
    void burst_door();
    void launch_door_piece(const engine::Texture& texture, engine::Vec2 global_at);
    engine::Task die();
    engine::Task coast_down();
    engine::Task play_blow_circle(double duration, double blow_delay);

    engine::RandomNumberGenerator rng_;
    engine::Vec2 start_position_;
    engine::WeakRef<engine::Node2D> player_;
    bool player_inside_ = false;
    double inside_timer_ = 0;
    double attack_delay_reduction_ = 0;
    double ram_forward_bonus_ = 0;
    double ram_return_bonus_ = 0;
    double scroll_percent_ = 0;
    bool enraged_75_ = false;
    bool enraged_phase_2_ = false;
    double battle_base_scroll_speed_ = 28.0;
    Phase1Attack last_attack_ = Phase1Attack::RAM;
    int attack_streak_ = 0;
    engine::Vec2 snarvel_rest_;
    std::vector<engine::Vec2> fire_rest_;
    // Every bomb thrown, to pass road speeds on; freed ones are skipped.
    std::vector<engine::WeakRef<BossLevel3Bomb>> spawned_bombs_;
    std::vector<engine::WeakRef<BossLevel3DoorPiece>> spawned_door_pieces_;
    bool frozen_ = false;
    engine::AudioStreamPlayer* pressing_player_ = nullptr;
    bool dust_on_ = false;
    bool dust_flip_ = false;
    double dust_countdown_ = 0;
};

}  // namespace game
