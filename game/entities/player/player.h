#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/task.h"
#include "engine/math/vec2.h"
#include "engine/physics/character_body_2d.h"
#include "game/entities/player/player_config.h"
#include "game/global/hero_progress_view.h"
#include "game/global/hero_switches.h"
#include "game/global/player_damage_target.h"

namespace engine {
class AnimatedSprite2D;
class AnimationPlayer;
class Area2D;
class CanvasItem;
class CanvasLayer;
class CollisionShape2D;
class Label;
class Timer;
class Tween;
}  // namespace engine

namespace game {

class PlayerEnergyController;
class PlayerSoundController;
class PlayerStateMachine;
class PlayerWeaponController;
class SpeechBubble;

// The hero: one slide-moving body carrying both forms, the plain Tolvin and the armoured Mekk.
// It forwards input, frames and physics steps to its state machine, adds gravity, switches
// speeds and gravity in water, grabs ropes, takes pick-ups into the player record, turns double
// taps into sprint requests, plays the win pose and takes hits, kills and heals. The states
// move the body; the body picks a posture only for damage, death and the win pose.
class Player : public engine::CharacterBody2D, public PlayerDamageTarget, public HeroSwitches, public HeroProgressView {
public:
    static constexpr const char* SCENE_PATH = "entities/player/player";
    static constexpr int Z_INDEX_DEFAULT = 0;
    static constexpr int Z_INDEX_BOSS_BATTLE = 5;
    static constexpr int Z_INDEX_DEAD = 100;
    static constexpr int Z_INDEX_PROJECTILE_MIN = 10;
    static constexpr double UNVULNERABLE_TIME_SEC = 2.0;
    static constexpr double ROPE_RELEASE_GUARD_SEC = 0.5;
    static constexpr double WIN_POSE_SEC = 2.0;
    static constexpr double BLINK_CYCLE_SEC = 0.08;
    static constexpr float BLINK_ALPHA = 0.1f;
    static constexpr const char* WIN_ANIMATION = "mekk_win";
    // Physics layers: the hero is on layer 2 and stands on solids (1) and one-way platforms (5).
    static constexpr uint32_t BODY_LAYER = 1u << 1;
    static constexpr uint32_t BODY_MASK = 1u | (1u << 4);
    static constexpr uint32_t ONE_WAY_LAYER = 1u << 4;
    // Ropes' climb areas are on layer 8.
    static constexpr uint32_t ROPE_LAYER = 1u << 7;
    // The plain form's body rectangle, its bottom at the hero's origin, and the lower one the
    // crouch animations give it.
    static constexpr engine::Vec2 PLAIN_BODY_SIZE{10, 22};
    static constexpr engine::Vec2 PLAIN_BODY_CENTRE{0, -11};
    static constexpr engine::Vec2 CROUCH_BODY_SIZE{10, 12};
    static constexpr engine::Vec2 CROUCH_BODY_CENTRE{0, -6};
    // The armoured form stands taller on the same spot; its crouch shape is in the tuning table.
    static constexpr engine::Vec2 MEKK_BODY_SIZE{12, 28};
    static constexpr engine::Vec2 MEKK_BODY_CENTRE{0, -14};
    // The hurt boxes of the two forms standing, and the armoured one crouched (by scale).
    static constexpr engine::Vec2 PLAIN_HURT_BOX_SIZE{8, 20};
    static constexpr engine::Vec2 PLAIN_HURT_BOX_CENTRE{0, -10};
    static constexpr engine::Vec2 MEKK_HURT_BOX_SIZE{10, 26};
    static constexpr engine::Vec2 MEKK_HURT_BOX_CENTRE{0, -13};
    static constexpr engine::Vec2 MEKK_CROUCH_HURT_BOX_CENTRE{0, -10.4f};
    static constexpr engine::Vec2 MEKK_CROUCH_HURT_BOX_SCALE{1, 0.8f};
    // Where the sprite's centre sits above the feet (both sheets have 32 px frames).
    static constexpr float SPRITE_Y = -16;
    // The armoured flight's vertical speeds, applied per step (3000 gives 50 px/s at 60 steps).
    static constexpr double MEKK_AIR_RISE_PER_STEP = 3000;
    static constexpr double MEKK_AIR_GLIDE_PER_STEP = 1200;
    static constexpr const char* TOLVIN_SHEET = "sprites/player/tolvin";
    static constexpr const char* MEKK_SHEET = "sprites/player/mekk";

    enum class Form { TOLVIN = 0, MEKK = 1 };

    Player();
    ~Player() override;

    // ---- Links of the hero scene ----
    PlayerConfig config;
    PlayerEnergyController* energy_controller = nullptr;
    PlayerSoundController* sound_controller = nullptr;
    PlayerWeaponController* weapon_controller = nullptr;
    // The point the room cameras follow; teleport_body_y keeps it still in the world.
    engine::Node2D* camera = nullptr;
    engine::AnimatedSprite2D* sprite = nullptr;
    SpeechBubble* speech_bubble = nullptr;
    engine::AnimationPlayer* animator = nullptr;
    engine::Node2D* flip_base = nullptr;
    engine::Area2D* camera_change_area = nullptr;
    engine::Area2D* hurt_box = nullptr;
    engine::Node2D* dust_spawn_point = nullptr;
    PlayerStateMachine* state_machine = nullptr;
    engine::Label* state_label = nullptr;
    engine::Label* position_label = nullptr;
    engine::Area2D* water_bottom_pop_area = nullptr;
    engine::Node2D* water_bubble_spawn_point = nullptr;
    // The air bubble's scene path.
    std::string water_bubble = "entities/world/enviroment/water/bubble";
    engine::CollisionShape2D* collider = nullptr;
    engine::CollisionShape2D* hurt_box_shape = nullptr;

    // ---- Debug switches of the hero scene ----
    bool is_take_damage = true;
    bool is_debug_bomb_available = false;
    bool is_debug_missile_available = false;
    bool is_debug_energygun_available = false;
    bool is_debug_watercannon_available = false;
    bool is_debug_fly_available = false;
    bool debug_fly_available() const override { return is_debug_fly_available; }
    bool hero_in_water() const override { return is_in_water; }
    bool hero_in_plain_form() const override { return current_form == Form::TOLVIN; }
    engine::Vec2 hero_position() const override { return global_position(); }
    bool is_debug_sprint_available = false;
    bool is_debug_steel_wheel_available = false;
    bool show_debug_ui() const { return show_debug_ui_; }
    void set_show_debug_ui(bool show);

    // ---- Shared fields ----
    Form current_form = Form::TOLVIN;
    engine::Vec2 current_input_vector;
    double current_gravity = 0.0;
    double current_movement_speed = 0.0;
    int jumps = 0;
    double fly_cooldown_timer = 0.0;
    bool is_in_water = false;
    bool is_camera_change_in_water = false;
    bool is_in_water_bottom_area = false;
    double water_surface_y = 0.0;
    bool is_on_rope = false;
    double rope_x = 0.0;
    double rope_relise_time = 0.0;
    bool is_unvulnerable = false;
    double unvulnerable_timer = 0.0;
    bool is_can_flip = true;
    bool is_dead = false;
    bool is_fly_available = false;
    bool is_sprint_available = false;
    bool is_sprinting = false;
    bool is_firing = false;
    bool is_on_spikes() const { return is_on_spikes_; }
    // Written by the thorns hazard while the body is on it.
    void set_on_spikes(bool on_spikes);
    bool is_in_cutscene = false;

    // ---- Damage protocol ----
    void take_damage(double damage, engine::Vec2 damage_direction, double knockback_force = 20.0,
                     const std::string& source = {}) override;
    void kill_player(engine::Vec2 damage_direction, double knockback_force);
    void take_heal(double heal_amount);
    // A collected pickup: `type` is a pickup kind value.
    void pick_up(int type, int amount = 1);

    // ---- Operations of the states and the world ----
    // -1 for "left" (which wins), 1 for "right", else 0; 0 while input is locked.
    int get_movement_input() const;
    void flip(bool right = true);
    // +1 facing right, -1 facing left.
    int facing() const;
    double my_move_toward(double current, double target, double max_delta) const;
    bool try_grab_rope();
    void release_rope();
    bool take_sprint_request(int dir);
    void start_invulnerable_blink(double total_time = 1.0);
    void teleport_body_y(double delta_y);
    // The standing body, the hurt box and the crouch rays' reach of the current form (both
    // stand on the same feet). The form changes call it once the form is set.
    void apply_form_body();
    // The standing hurt box of the current form (after the armoured crouch).
    void apply_form_hurt_box();
    // Draws `item` above the current hero and never below the projectiles' least order.
    static void apply_projectile_z_index(engine::CanvasItem* item);
    void set_debug_state_label(const std::string& text);
    void toggle_in_water(bool value, engine::Vec2 surface_position);
    // Starts the win pose unless one runs or the hero is locked or turning into Mekk.
    void try_win_pose();
    bool is_win_pose_running() const { return win_pose_running_; }

protected:
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta_sec) override;
    void _physics_process(double delta_sec) override;
    void _unhandled_input(const engine::InputEvent& event) override;

private:
    void build_scene();
    void build_probes();
    void build_armour_points();
    void add_states();
    void build_animations();
    void add_sheet_animations(const std::string& sheet_path);
    void apply_debug_grants();
    void apply_debug_overlay();
    void update_position_label();
    // Follows the held state of "left" and "right"; a tap only while input is free (`count`).
    void register_direction_tap(const engine::InputEvent& event, bool count);
    void on_energy_changed(double energy, double max_energy);
    void spawn_bubble();
    engine::Task win_pose();

    bool show_debug_ui_ = true;
    bool is_on_spikes_ = false;
    bool win_pose_running_ = false;
    engine::Timer* bubble_timer_ = nullptr;
    engine::CanvasLayer* debug_overlay_ = nullptr;
    // Whether "left" and "right" were held after the last event of each, so that only the
    // event that takes a direction from released to held is a tap.
    bool left_held_ = false;
    bool right_held_ = false;
    // The last direction tap and the pending sprint request.
    int last_tap_dir_ = 0;
    double last_tap_time_ = -1e9;
    int sprint_request_dir_ = 0;
    double sprint_request_deadline_ = 0.0;
};

}  // namespace game
