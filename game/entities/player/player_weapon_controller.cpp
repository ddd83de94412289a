/*
 * Selects the hero's weapon and fires it in one of two ways. Single shots come in through the fire
 * signal to `try_shoot`; streams are run by the physics step while the fire action is held. Both
 * end in `_launch`, which takes a projectile from the pool. A single shot asked for during the
 * cooldown waits in a short buffer that the physics step retries. `init` has to run first, as it
 * sets the hero and the current weapon.
 */
#include "game/entities/player/player_weapon_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/math/math_funcs.h"
#include "engine/platform/os/os.h"
#include "game/entities/dialog_system/dialog_system.h"
#include "game/entities/player/player.h"
#include "game/entities/player/player_data.h"
#include "game/entities/player/player_energy_controller.h"
#include "game/entities/player/player_sound_controller.h"
#include "game/entities/player/weapons/projectile/projectile.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/object_pool.h"
#include "game/global/pool_manager.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"

namespace game {

namespace {

using Sound = PlayerSoundController::PlayerSounds;

// Fetched anew on each call and null when there is no live record, so callers test it.
PlayerData* record() { return Global::get().player_data.get(); }

void play(Player* hero, Sound sound) {
    if (hero && hero->sound_controller) hero->sound_controller->play_sound(sound);
}

// Milliseconds to seconds: 1500 ticks give 1.5, the unit `PRESS_MEMORY_SEC` is compared in.
double now_sec() { return static_cast<double>(engine::OS::ticks_msec()) / 1000.0; }

}  // namespace

PlayerWeaponController::PlayerWeaponController() : engine::Node2D("WeaponController") {}

PlayerWeaponController::~PlayerWeaponController() = default;

void PlayerWeaponController::init(Player* hero) {
    player = hero;
    EventBus& bus = EventBus::get();
    bus.on_player_weapon_fire_point_changed.connect(this, &PlayerWeaponController::on_player_weapon_fire_point_changed);
    bus.on_player_weapon_fire.connect(this, &PlayerWeaponController::try_shoot);
    set_process_unhandled_input(true);
    // Silent, as this is no choice of the player's. `change_weapon` also writes the record, so a
    // fall back to the laser replaces the stored weapon.
    change_weapon(_saved_weapon(), false);
    // The HUD of a level is made after the hero: it hears the weapon once it is in place.
    bus.on_game_ready.connect(this, [this] {
        if (current_weapon) EventBus::get().on_player_weapon_changed.emit(current_weapon_type, current_weapon);
    });
}

void PlayerWeaponController::_exit_tree() {
    EventBus& bus = EventBus::get();
    // `init` made these connections, so a controller put back into the tree hears the bus again
    // only after another `init`.
    bus.on_player_weapon_fire_point_changed.disconnect_owner(this);
    bus.on_player_weapon_fire.disconnect_owner(this);
    bus.on_game_ready.disconnect_owner(this);
}

PlayerWeaponController::WeaponType PlayerWeaponController::_saved_weapon() const {
    const PlayerData* data = record();
    if (!data) return WeaponType::LASER;
    const WeaponType saved = data->current_weapon;
    const auto owned = data->weapons.find(static_cast<int>(saved));
    // The weapon must be in the table, listed in the record and marked true there; an entry that
    // says false counts as not owned.
    const bool usable = weapons.contains(saved) && owned != data->weapons.end() && owned->second;
    return usable ? saved : WeaponType::LASER;
}

void PlayerWeaponController::change_weapon(WeaponType new_weapon, bool _with_sound) {
    const auto found = weapons.find(new_weapon);
    // A type without a table entry changes nothing: weapon, record and buffer stay as they were.
    if (found == weapons.end()) return;
    current_weapon_type = new_weapon;
    // Points at the table's own entry, so that entry must not be erased while the weapon is in
    // use.
    current_weapon = &found->second;
    if (PlayerData* data = record()) data->current_weapon = new_weapon;
    // Charge and buffer belong to the old weapon. Kept, they would start the new stream at a
    // higher speed or fire a shot that was asked of the previous weapon.
    _stream_charge = 0.0;
    _stream_accumulator = 0.0;
    _buffer_left = 0.0;
    if (player) player->is_firing = false;
    if (_with_sound) play(player, Sound::MEKK_CHANGE_WEAPON);
    EventBus::get().on_player_weapon_changed.emit(new_weapon, current_weapon);
}

void PlayerWeaponController::change_next_available_weapon() { _cycle(1); }

void PlayerWeaponController::change_prev_available_weapon() { _cycle(-1); }

void PlayerWeaponController::_cycle(int step) {
    const PlayerData* data = record();
    if (!data) return;
    const int count = static_cast<int>(CYCLE_ORDER.size());
    const auto at = std::find(CYCLE_ORDER.begin(), CYCLE_ORDER.end(), current_weapon_type);
    // A weapon outside the cycle counts as sitting just before its first position.
    const int start = at == CYCLE_ORDER.end() ? -1 : static_cast<int>(at - CYCLE_ORDER.begin());
    // The last try comes back to the starting position, so a weapon that is the only one owned in
    // the cycle is selected again.
    for (int tries = 1; tries <= count; ++tries) {
        // The remainder keeps the sign in C++, hence the added count: with four positions, one
        // step back from 0 gives -1, then 3.
        const int index = ((start + step * tries) % count + count) % count;
        const WeaponType candidate = CYCLE_ORDER[static_cast<size_t>(index)];
        const auto owned = data->weapons.find(static_cast<int>(candidate));
        if (owned == data->weapons.end() || !owned->second) continue;
        // An owned weapon missing from the table ends the search without a change.
        change_weapon(candidate, true);
        return;
    }
}

void PlayerWeaponController::on_player_weapon_fire_point_changed(engine::Node2D* fire_point, engine::Vec2 direction) {
    current_fire_point = fire_point;
    current_direction = direction;
}

// ---- Input ----

void PlayerWeaponController::_unhandled_input(const engine::InputEvent& event) {
    // Presses are noted before the lock is tested, so those made while input is locked count as
    // well.
    if (event.is_action_pressed("fire")) {
        const double now = now_sec();
        _fire_presses.push_back(now);
        _forget_old_presses(now);
    }
    if (Global::get().input_locked()) return;
    if (event.is_action_pressed("weapon_next")) {
        change_next_available_weapon();
    } else if (event.is_action_pressed("weapon_prev")) {
        change_prev_available_weapon();
    }
}

// Times are appended in order, so the oldest is at the front and the loop can stop at the first
// one still recent enough.
void PlayerWeaponController::_forget_old_presses(double now) {
    while (!_fire_presses.empty() && now - _fire_presses.front() > PRESS_MEMORY_SEC) _fire_presses.pop_front();
}

int PlayerWeaponController::fire_presses_last_second() {
    // Old presses are dropped here too, since time has passed since the last press was noted.
    _forget_old_presses(now_sec());
    return static_cast<int>(_fire_presses.size());
}

// ---- Single shots ----

bool PlayerWeaponController::_cooldown_passed() const {
    // `fire_rate` is the time between shots in seconds, not shots per second: 0.2 means a wait of
    // 0.2 s. Zero or less means no wait.
    if (!use_fire_rate || !current_weapon || current_weapon->fire_rate <= 0) return true;
    return _since_last_shot >= current_weapon->fire_rate;
}

double PlayerWeaponController::current_fire_rate() const {
    if (!use_fire_rate || !current_weapon || current_weapon->fire_rate <= 0) return 0.0;
    return current_weapon->fire_rate;
}

void PlayerWeaponController::try_shoot() {
    // Stream weapons are left to `_physics_process`, which reads the held action itself.
    if (!player || !current_weapon || current_weapon->is_stream || player->current_form != Player::Form::MEKK) return;
    if (!_cooldown_passed()) {
        // Another press during the cooldown sets the buffer back to its full length; presses do
        // not add up.
        _buffer_left = input_buffer_time;
        return;
    }
    _fire_if_possible();
}

bool PlayerWeaponController::_fire_if_possible() {
    // The order matters: `_try_spend_energy` takes the cost as it tests, so it comes last. Placed
    // earlier, it would charge for a shot that a dialog or the projectile limit then refuses.
    if (_is_dialog_active() || !_within_projectile_limit() || !_try_spend_energy()) return false;
    _fire();
    return true;
}

bool PlayerWeaponController::_is_dialog_active() {
    const DialogSystem* dialogs = ServiceLocator::dialog_system_instance();
    return dialogs && dialogs->is_active();
}

bool PlayerWeaponController::_within_projectile_limit() const {
    // -1 means no limit. With a limit of 3, a shot passes at a count of 2 and is refused at 3.
    if (!current_weapon || current_weapon->maximum_projectiles == -1) return true;
    return live_count(current_weapon_type) < current_weapon->maximum_projectiles;
}

bool PlayerWeaponController::_try_spend_energy() {
    PlayerEnergyController* energy = player ? player->energy_controller : nullptr;
    // A weapon without a cost, or a hero without an energy controller, fires for free.
    if (!current_weapon || current_weapon->energy_cost_fraction <= 0 || !energy) return true;
    // The cost is a share of the maximum, not of what is left: 0.2 of 100 is 20, so a level of 19
    // is refused and nothing is taken.
    const double cost = energy->max_energy * current_weapon->energy_cost_fraction;
    if (energy->current_energy < cost) {
        play(player, Sound::MEKK_NO_ENERGY);
        return false;
    }
    energy->spend_energy(cost);
    return true;
}

void PlayerWeaponController::_fire() {
    player->is_firing = true;
    // Made on the first shot and then reused, so the timeout is connected once.
    if (!_firing_pose_timer) {
        _firing_pose_timer = create_child<engine::Timer>("FiringPoseTimer");
        _firing_pose_timer->one_shot = true;
        _firing_pose_timer->timeout.connect(this, [this] {
            if (player) player->is_firing = false;
        });
    }
    // A further shot within the pose starts the time over, which holds the pose through quick
    // fire.
    _firing_pose_timer->start(FIRING_POSE_SEC);
    const engine::Node2D* muzzle = current_fire_point.get();
    Projectile* shot = _launch(static_cast<float>(current_weapon->projectile_speed),
                               muzzle ? muzzle->global_position() : global_position());
    // Shots of unlimited weapons are not counted, as `_within_projectile_limit` does not look at
    // their count.
    if (shot && current_weapon->maximum_projectiles != -1) {
        // The type is captured now because the hero may switch weapons before the projectile is
        // gone; the count to lower is the one raised here. The connection is one-shot because
        // pooled projectiles are used again, and a leftover one would lower the count twice.
        const WeaponType fired_with = current_weapon_type;
        ++_live_counts[static_cast<size_t>(fired_with)];
        shot->on_destroyed.connect(
            this, [this, fired_with] { _on_projectile_destroyed(fired_with); }, engine::CONNECT_ONE_SHOT);
    }
    _since_last_shot = 0.0;
}

void PlayerWeaponController::_on_projectile_destroyed(WeaponType type) {
    int& count = _live_counts[static_cast<size_t>(type)];
    count = std::max(0, count - 1);
}

engine::Vec2 PlayerWeaponController::_shot_direction() const {
    // The aim (0, -1) is passed on without a horizontal part. Any other keeps its y and takes x
    // from the facing: with a facing of 1, (0, 0.5) becomes (1, 0.5).
    if (current_direction == engine::Vec2(0, -1)) return {0, -1};
    return {static_cast<float>(player ? player->facing() : 1), current_direction.y};
}

Projectile* PlayerWeaponController::_launch(float speed, engine::Vec2 position) {
    const std::string& scene = current_weapon->projectile_scene;
    engine::Node* made = PoolManager::get().acquire(scene, SpawnHelper::get_container());
    // The cast gives null both for a failed acquire and for a node of another class; `made` tells
    // the two apart.
    auto* projectile = dynamic_cast<Projectile*>(made);
    if (!projectile) {
        if (made) {
            engine::warning("Weapon scene '{}' is no projectile; nothing fired", scene);
            // The wrong node was already taken from its pool, so it is handed back rather than
            // left in the container.
            if (ObjectPool* pool = PoolManager::get().find_pool(scene)) pool->release(made);
        }
        return nullptr;
    }
    // Damage, speed, direction, tag and position are all set before `prepare_for_use`, so that
    // call finds the projectile complete.
    projectile->init(current_weapon->base_damage, speed, _shot_direction(), current_weapon->can_break_defence_blocks);
    projectile->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int64_t>(current_weapon_type));
    projectile->set_global_position(position);
    projectile->prepare_for_use();
    return projectile;
}

// Counts visible projectiles of all weapons in the container, unlike the per-weapon counts behind
// the limit. Three projectiles of which one is hidden give 2.
int PlayerWeaponController::live_projectiles() const {
    const engine::Node* container = SpawnHelper::get_container();
    if (!container) return 0;
    int count = 0;
    for (int i = 0; i < container->get_child_count(); ++i) {
        const auto* projectile = dynamic_cast<const Projectile*>(container->get_child(i));
        if (projectile && projectile->is_visible_in_tree()) ++count;
    }
    return count;
}

// ---- Physics step ----

void PlayerWeaponController::_physics_process(double delta_sec) {
    // Advanced before the buffer is processed, so a cooldown that ends in this step lets the
    // waiting shot go in the same step.
    _since_last_shot += delta_sec;
    _process_buffered_shot(delta_sec);
    if (!player || !current_weapon || !current_weapon->is_stream) {
        // Still called without a stream weapon, so that a sound left over from the previous weapon
        // can fade out.
        _update_stream_sound(false, delta_sec);
        return;
    }
    const bool firing = _can_stream();
    if (firing) {
        _fire_stream(delta_sec);
    } else {
        _reset_stream();
    }
    _update_stream_sound(firing, delta_sec);
}

void PlayerWeaponController::_process_buffered_shot(double delta_sec) {
    // Steps of 1/60 s leave crumbs of rounding: a buffer run down to them is empty.
    if (_buffer_left <= BUFFER_EPSILON_SEC) return;
    // Taken off before the attempt, so the step in which the buffer runs out still gets one last
    // try.
    _buffer_left -= delta_sec;
    // A waiting shot is dropped here, not held back, so it cannot go off when control returns.
    if (Global::get().input_locked() || !player || player->is_dead || player->current_form != Player::Form::MEKK) {
        _buffer_left = 0.0;
        return;
    }
    if (!_cooldown_passed()) return;
    // A refused shot leaves the buffer running, and the next step tries again while time is left.
    if (_fire_if_possible()) _buffer_left = 0.0;
}

bool PlayerWeaponController::_can_stream() const {
    // Uses the hero without a test; `_physics_process` has already ruled out a null one.
    const PlayerEnergyController* energy = player->energy_controller;
    return player->current_form == Player::Form::MEKK && !Global::get().input_locked() && !_is_dialog_active() &&
           !player->is_dead && !player->is_sprinting && is_inside_tree() && get_tree()->input().is_action_pressed("fire") &&
           energy && energy->current_energy > 0;
}

void PlayerWeaponController::_fire_stream(double delta_sec) {
    player->is_firing = true;
    // Capped at the charge time, which keeps the speed ratio in `_spawn_stream_droplet` at 1 or
    // below.
    _stream_charge = std::min(_stream_charge + delta_sec, current_weapon->stream_charge_time);
    player->energy_controller->spend_energy(current_weapon->energy_cost_per_second * delta_sec);
    // With an interval of 0.05 s, steps of 1/60 s make a droplet due on every third step; a step
    // longer than the interval can release several.
    _stream_accumulator += delta_sec;
    // A small tolerance keeps float steps of 1/60 s from dropping a droplet that is due.
    while (current_weapon->stream_interval > 0 && _stream_accumulator + 1e-9 >= current_weapon->stream_interval) {
        // Subtracted, not zeroed, so the remainder counts towards the next droplet: 0.05 gathered
        // against an interval of 0.04 leaves 0.01.
        _stream_accumulator -= current_weapon->stream_interval;
        _spawn_stream_droplet();
    }
}

void PlayerWeaponController::_reset_stream() {
    _stream_charge = 0.0;
    _stream_accumulator = 0.0;
    if (current_weapon && current_weapon->is_stream && player) player->is_firing = false;
}

void PlayerWeaponController::_spawn_stream_droplet() {
    const engine::Node2D* muzzle = current_fire_point.get();
    // No droplet without a fire point, whereas a single shot falls back to the controller's own
    // position.
    if (!muzzle) return;
    const double charge_time = current_weapon->stream_charge_time;
    // Without a charge time the stream has full speed at once, and the division by zero is
    // avoided.
    const double ratio = charge_time <= 0 ? 1.0 : _stream_charge / charge_time;
    // From 100 to 300 at half charge gives 200.
    const double speed = current_weapon->stream_min_speed + (current_weapon->stream_max_speed - current_weapon->stream_min_speed) * ratio;
    _launch(static_cast<float>(speed), muzzle->global_position());
}

void PlayerWeaponController::_update_stream_sound(bool active, double delta_sec) {
    const bool stream = current_weapon && current_weapon->is_stream;
    if (active && stream && current_weapon->stream_sound) {
        if (!_stream_player) {
            _stream_player = create_child<engine::AudioStreamPlayer>("StreamSoundPlayer");
            _stream_player->set_bus("SFX");
        }
        if (_stream_player->stream() != current_weapon->stream_sound) _stream_player->set_stream(current_weapon->stream_sound);
        if (!_stream_player->is_playing()) {
            // Only a fresh start begins at silence. A stream resumed during its fade-out is still
            // playing, so it climbs from the volume it has reached.
            _stream_volume_db = _STREAM_SILENCE_DB;
            _stream_player->set_volume_db(static_cast<float>(_stream_volume_db));
            _stream_player->play();
        }
        const double full = current_weapon->stream_sound_volume_db;
        // Decibels per second: a span of 40 dB over a fade of 0.5 s gives 80. The floor of 0.001
        // keeps a fade time of zero from dividing by zero.
        const double rate = (full - _STREAM_SILENCE_DB) / std::max(current_weapon->stream_sound_fade_in, 0.001);
        _stream_volume_db = engine::move_toward(_stream_volume_db, full, rate * delta_sec);
        _stream_player->set_volume_db(static_cast<float>(_stream_volume_db));
        return;
    }
    if (!_stream_player || !_stream_player->is_playing()) return;
    // A stream weapon fades out at its own rate. After a switch to another kind, the old weapon's
    // settings are no longer at hand, so a fixed rate is used.
    const double rate = stream ? (current_weapon->stream_sound_volume_db - _STREAM_SILENCE_DB) /
                                     std::max(current_weapon->stream_sound_fade_out, 0.001)
                               : SWITCH_FADE_DB_PER_SEC;
    _stream_volume_db = engine::move_toward(_stream_volume_db, _STREAM_SILENCE_DB, rate * delta_sec);
    _stream_player->set_volume_db(static_cast<float>(_stream_volume_db));
    // Stopping also makes `is_playing` false, which sends the next start back to silence.
    if (_stream_volume_db <= STREAM_STOP_DB) _stream_player->stop();
}

}  // namespace game
