#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/weak_ref.h"
#include "engine/math/random_number_generator.h"
#include "engine/render/node2d.h"
#include "game/entities/bosses/boss.h"
#include "game/entities/enemy/hazard_contact.h"
#include "game/global/projectile_catcher.h"

namespace engine {
class AnimatedSprite2D;
class Area2D;
class CharacterBody2D;
class RayCast2D;
struct SpriteAnimation;
}  // namespace engine

namespace game {

class GrimshankLever;
class SpikeGirder;
class Tavrok;

// The last villain, fought alone in the level-5 boss level. Phase 1: he teleports between the
// arena's appear points (never one three visits running), materialises, throws a fused bomb at
// the hero and vanishes; he can be hurt only from the late frames of his materialising to the
// early frames of his vanishing. At 60 of 90 health or below he vanishes for good and phase 2
// begins: he materialises at the lever, pulls it, which sends the spike girder down, and throws
// bombs from there, out of reach of any shot. The girder's burst starts phase 3: he draws a
// chainsaw and runs from side to side, jumping over obstacles, while flying robots come from
// both sides, up to four at a time. At 0 health he dies, every robot explodes and he falls off
// the screen. Shots reach him through the projectile-catcher seam: no shot's own handling
// hurts him, and water does nothing. The hero's death stops everything: no more robots, the
// girder halts and further hits are ignored. Every wait for one of his animations is bounded,
// so a missing or looping animation never stalls the fight.
class GrimshankBoss : public engine::Node2D, public Boss, public ProjectileCatcher {
public:
    static constexpr const char* SCENE_PATH = "entities/bosses/level_5/grimshank/grimshank_boss";
    static constexpr const char* SHEET = "sprites/bosses/grimshank";
    static constexpr const char* SOURCE = "grimshank";
    // Hit targets lie here: the hero's shots detect this layer.
    static constexpr uint32_t TARGET_LAYER = 1u << 5;
    static constexpr uint32_t WORLD_LAYER = 1u;
    static constexpr double ANIM_WAIT_EXTRA_SEC = 1.0;
    static constexpr double ANIM_WAIT_MAX_SEC = 5.0;
    static constexpr double BLINK_SEC = 0.1;
    static constexpr int DEATH_Z_INDEX = 100;

    GrimshankBoss();
    ~GrimshankBoss() override;

    // ---- Settings ----
    // Test switch: any hit in phase 1 requests phase 2, any hit in phase 3 kills.
    bool fast_test = false;
    int max_hp = 90;
    double phase_2_hp_lost_ratio = 1.0 / 3.0;
    int body_damage = 5;
    double knockback = 200.0;
    std::string hurt_sound = "audio/sfx/grimshank_hurt";
    std::string dead_sound = "audio/sfx/grimshank_dead";
    std::string appear_start_sound = "audio/sfx/grimshank_appear_start";
    std::string appear_sound = "audio/sfx/grimshank_appear";
    std::string disappear_sound = "audio/sfx/grimshank_disappear";
    double touch_damage_delay = 0.4;
    // Phase 1.
    std::string bomb_scene;
    double intro_idle_duration = 1.0;
    double between_teleport_delay = 0.6;
    int appear_collision_from_frame = 5;
    int disappear_collision_until_frame = 2;
    int bomb_release_frame = 2;
    // Phase 2.
    double phase2_bomb_start_delay = 2.0;
    double phase2_bomb_interval = 1.5;
    // Phase 3.
    double arena_left_x = 24.0;
    double arena_right_x = 232.0;
    double run_speed = 90.0;
    double phase3_gravity = 700.0;
    double settle_timeout = 3.0;
    double run_jump_velocity = -260.0;
    double phase3_draw_delay = 2.0;
    int saw_body_damage = 6;
    engine::Vec2 death_launch{30.0f, -170.0f};
    double death_gravity = 500.0;
    std::string tavrok_scene;
    int tavrok_max_count = 4;
    double tavrok_respawn_delay = 1.2;

    // ---- Links the arena sets (empty: the steps that need them are skipped) ----
    std::vector<engine::Node2D*> appear_points;
    engine::Node2D* lever_point = nullptr;
    engine::WeakRef<GrimshankLever> lever;
    engine::WeakRef<SpikeGirder> girder;
    engine::Node2D* tavrok_spawn_left = nullptr;
    engine::Node2D* tavrok_spawn_right = nullptr;

    // ---- Parts (built by the constructor; any may be removed) ----
    engine::AnimatedSprite2D* animator = nullptr;
    engine::Node2D* flip_base = nullptr;
    engine::Area2D* hurt_box = nullptr;
    engine::Area2D* body_damage_area = nullptr;
    engine::Area2D* saw_damage_area = nullptr;
    engine::Node2D* bomb_hand_point = nullptr;
    engine::CharacterBody2D* mover = nullptr;
    engine::RayCast2D* wall_check = nullptr;

    // ---- Signals (boss_dead comes from Boss: once, at death) ----
    engine::Signal<> phase_2_started;
    engine::Signal<> phase_3_started;

    // ---- Run-time state ----
    int current_hp = 0;
    bool active = false;
    bool invulnerable = true;
    bool is_dead = false;
    int phase = 0;

    // The arena's calls: the entrance at `at_position` (global), then the battle start.
    engine::Task play_intro(engine::Vec2 at_position);
    engine::Task play_intro() { return play_intro(global_position()); }
    void start_battle();

    void take_damage(int amount, engine::Vec2 damage_direction, double knockback_force = 60.0) override;
    bool catch_projectile(Projectile& projectile) override;

    // The index of the next appear point: uniform, never one point three visits running.
    int choose_appear_index();
    // -1 faces left (the sprite mirrored), 1 right; 0 is ignored.
    void set_facing(int direction);
    int facing() const { return facing_; }

    bool pending_phase_2() const { return pending_phase_2_; }
    bool running() const { return phase3_running_; }
    bool hero_dead() const { return player_dead_; }
    double run_direction() const { return run_direction_; }
    bool robots_active() const { return robots_active_; }
    // The robots alive, in their order of arrival.
    std::vector<Tavrok*> robots() const;
    int robots_sent() const { return robots_sent_; }
    bool combat_on() const { return !invulnerable; }
    bool saw_on() const { return saw_on_; }
    bool death_falling() const { return death_falling_; }
    bool settling() const { return settling_; }
    const std::string& state_label() const { return label_; }
    // The bombs thrown so far (each throw releases exactly one, with or without a bomb scene).
    int bombs_released() const { return bombs_released_; }

protected:
    void _ready() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;

private:
    bool fight_goes_on() const { return active && !is_dead; }
    void build_scene();
    void set_label(const std::string& text);
    void set_combat(bool on);
    void set_saw(bool on);
    void face_hero();
    engine::Node2D* find_hero() const;
    void teleport();
    void on_frame_changed();
    // The named animation of the animator's sheet, or null.
    const engine::SpriteAnimation* animation(const std::string& name) const;
    // Plays the named animation when it exists (never waits).
    void play(const std::string& name);
    // Plays it and waits for its end, at most its length plus ANIM_WAIT_EXTRA_SEC; a looping
    // or missing one is not waited for.
    engine::Task play_and_wait(std::string name);
    engine::Task materialise();
    engine::Task vanish();
    engine::Task throw_bomb();
    void spawn_bomb();
    engine::Vec2 hand_position() const;
    engine::Node* spawn_parent() const;
    engine::Task run_phase_1();
    engine::Task enter_phase_2();
    void on_girder_destroyed();
    engine::Task enter_phase_3();
    void step_run(double delta_sec);
    void step_settle(double delta_sec);
    void start_robots();
    void spawn_robot();
    engine::Task schedule_robot();
    void on_robot_died(Tavrok* robot);
    void stop_robots();
    void die(engine::Vec2 damage_direction);
    void on_player_destroyed();
    void touch_hero();
    void blink();
    void play_sound(const std::string& path) const;

    HazardContact contact_;
    // His own draws (appear points), seeded from the tree's generator when he becomes ready, so
    // that nothing else drawing in between changes his choices.
    engine::RandomNumberGenerator rng_;
    int facing_ = 1;
    std::string label_;
    bool pending_phase_2_ = false;
    bool bomb_released_ = false;
    int bombs_released_ = 0;
    int last_appear_index_ = -1;
    int appear_streak_ = 0;
    bool player_dead_ = false;
    bool phase3_running_ = false;
    double run_direction_ = -1.0;
    bool death_falling_ = false;
    engine::Vec2 death_velocity_;
    bool settling_ = false;
    double settle_time_ = 0.0;
    bool robots_active_ = false;
    std::vector<engine::WeakRef<Tavrok>> tavroks_;
    bool tavrok_next_left_ = true;
    bool tavrok_spawn_pending_ = false;
    int tavrok_wave_ = 0;
    int robots_sent_ = 0;
    bool saw_on_ = false;
    bool girder_connected_ = false;
    // Game time seen by this boss (stands still while paused): the clock of animation waits.
    double clock_sec_ = 0.0;
    uint64_t animations_finished_ = 0;
};

}  // namespace game
