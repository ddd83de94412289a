#pragma once

#include <array>
#include <deque>
#include <map>

#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"
#include "engine/render/node2d.h"
#include "game/entities/player/weapons/weapon.h"
#include "game/global/global.h"

namespace engine {
class AudioStreamPlayer;
class Timer;
}  // namespace engine

namespace game {

class Player;
class Projectile;

// The armoured form's weapons, a node under the hero. It keeps the selected weapon in the
// player record, cycles through the owned weapons on "weapon_next" / "weapon_prev", and fires
// pooled projectiles when an armoured-form state reports a press of "fire"
// (`on_player_weapon_fire`) from the muzzle the state last reported
// (`on_player_weapon_fire_point_changed`). Single shots wait for the fire interval (a press
// shortly before it ends is kept for `input_buffer_time`), respect the weapon's cap on live
// projectiles and cost energy; the water cannon sprays while "fire" is held, with a looping
// sound that fades in and out.
//
// Each physics step, in order: the time since the last shot grows, a buffered shot is tried,
// then the stream fires or rests, then its sound fades.
class PlayerWeaponController : public engine::Node2D {
public:
    using WeaponType = Global::WeaponType;

    // The volume the stream sound starts from and stops at.
    static constexpr double _STREAM_SILENCE_DB = -60.0;
    // It stops once faded to this level.
    static constexpr double STREAM_STOP_DB = -59.5;
    // Fade speed of the stream sound after a switch to another weapon, dB per second.
    static constexpr double SWITCH_FADE_DB_PER_SEC = 60.0;
    static constexpr double FIRING_POSE_SEC = 0.6;
    static constexpr double PRESS_MEMORY_SEC = 1.0;
    static constexpr double BUFFER_EPSILON_SEC = 1e-9;
    // The order of weapon_next; MACHINEGUN is never part of it.
    static constexpr std::array<WeaponType, 5> CYCLE_ORDER = {WeaponType::LASER, WeaponType::BOMB, WeaponType::MISSILE,
                                                              WeaponType::WATERCANNON, WeaponType::ENERGYGUN};

    PlayerWeaponController();
    ~PlayerWeaponController() override;

    // ---- Exported settings ----
    std::map<WeaponType, Weapon> weapons;
    // Off: no shot ever waits for the fire interval.
    bool use_fire_rate = true;
    // How long a press made before the interval ends is kept, s (0 to 0.5).
    double input_buffer_time = 0.15;

    // ---- State ----
    Player* player = nullptr;
    Weapon* current_weapon = nullptr;
    WeaponType current_weapon_type = WeaponType::LASER;
    engine::WeakRef<engine::Node2D> current_fire_point;
    engine::Vec2 current_direction{1, 0};

    // Called by the hero when he becomes ready: listens to the states' fire events and selects
    // the saved weapon without sound.
    void init(Player* hero);
    // Selects the weapon of `new_weapon` (nothing when the table has none) and announces it.
    void change_weapon(WeaponType new_weapon, bool _with_sound = true);
    void change_next_available_weapon();
    void change_prev_available_weapon();
    // The answer to `on_player_weapon_fire`: a single shot, or a buffered one.
    void try_shoot();
    // The muzzle and aim a state reports.
    void on_player_weapon_fire_point_changed(engine::Node2D* fire_point, engine::Vec2 direction);

    // ---- Debug panel queries ----
    // The current fire interval, s (0 when there is none).
    double current_fire_rate() const;
    // Visible projectiles among the children of the level's spawn container.
    int live_projectiles() const;
    // "fire" presses of the last second.
    int fire_presses_last_second();

    // Live projectiles of a weapon type as counted by their end notices.
    int live_count(WeaponType type) const { return _live_counts[static_cast<size_t>(type)]; }
    double seconds_since_last_shot() const { return _since_last_shot; }
    double press_buffer_left() const { return _buffer_left; }
    double stream_charge() const { return _stream_charge; }
    // The stream sound's player (null until the stream first fires) and its volume, dB.
    engine::AudioStreamPlayer* stream_sound_player() const { return _stream_player; }
    double stream_volume_db() const { return _stream_volume_db; }

protected:
    void _exit_tree() override;
    void _unhandled_input(const engine::InputEvent& event) override;
    void _physics_process(double delta_sec) override;

private:
    WeaponType _saved_weapon() const;
    void _cycle(int step);
    void _forget_old_presses(double now_sec);
    bool _cooldown_passed() const;
    bool _fire_if_possible();
    bool _within_projectile_limit() const;
    bool _try_spend_energy();
    void _fire();
    void _on_projectile_destroyed(WeaponType type);
    void _process_buffered_shot(double delta_sec);
    void _fire_stream(double delta_sec);
    void _reset_stream();
    void _spawn_stream_droplet();
    void _update_stream_sound(bool active, double delta_sec);
    static bool _is_dialog_active();
    bool _can_stream() const;
    // A projectile of the current weapon from its pool, aimed and armed at `position`; null
    // when the weapon's scene gives none.
    Projectile* _launch(float speed, engine::Vec2 position);
    engine::Vec2 _shot_direction() const;

    std::array<int, Global::WEAPON_TYPE_COUNT> _live_counts{};
    std::deque<double> _fire_presses;
    double _since_last_shot = 999.0;
    double _buffer_left = 0.0;
    double _stream_charge = 0.0;
    double _stream_accumulator = 0.0;
    engine::Timer* _firing_pose_timer = nullptr;
    engine::AudioStreamPlayer* _stream_player = nullptr;
    double _stream_volume_db = _STREAM_SILENCE_DB;
};

}  // namespace game
