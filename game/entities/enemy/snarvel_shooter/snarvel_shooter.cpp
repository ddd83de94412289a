/*
 * Runs a shot as a small phase machine driven by the sprite. The timer starts `shoot()`, which
 * enters AIMING; a frame change moves it to RELEASED and spawns the bullet; the end of the
 * animation returns it to NONE and restarts the timer. `can_shoot` is false in between, which
 * blocks both turning and a new timed shot.
 */
#include "game/entities/enemy/snarvel_shooter/snarvel_shooter.h"

#include <algorithm>

#include "engine/audio/audio_library.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"
#include "game/global/pool_manager.h"

namespace game {

SnarvelShooter::SnarvelShooter() : Enemy("SnarvelShooter") {
    build_parts({10, 16}, {14, 16}, SPRITE_SHEET, "audio/sfx/enemy_dead");
    shoot_point = create_child<engine::Node2D>("ShootPoint");
    shoot_point->set_position({9, -1});
    shoot_sound = engine::AudioLibrary::get().load("audio/sfx/gunner_shot");
}

SnarvelShooter::~SnarvelShooter() = default;

void SnarvelShooter::_enemy_ready() {
    shoot_timer = spawn_wait;
    if (!sprite) return;
    sprite->frame_changed.connect(this, &SnarvelShooter::_on_frame_changed);
    sprite->animation_finished.connect(this, &SnarvelShooter::_on_animation_finished);
    sprite->play("idle");
}

void SnarvelShooter::_enemy_process(double delta_sec) {
    if (is_dead || !is_on_screen()) return;
    // Clamped at exactly 0, so the equality test below is reliable. It counts down even with no
    // hero present, so a shot may be due as soon as one appears.
    shoot_timer = std::max(shoot_timer - delta_sec, 0.0);
    if (!player.get() || !can_shoot) return;
    turn_toward_hero();
    if (shoot_timer == 0.0) shoot();
}

void SnarvelShooter::shoot() {
    if (is_dead || !sprite) return;
    can_shoot = false;
    _shot_direction = scale().x < 0 ? -1.0f : 1.0f;
    _shot_phase = ShotPhase::AIMING;
    sprite->play("shoot");
    // Called by hand so that a sprite not showing "shoot" still releases its bullet at once. If
    // `play` has already signalled the frame, the phase check stops a second release.
    _on_frame_changed();
}

void SnarvelShooter::_on_frame_changed() {
    if (_shot_phase != ShotPhase::AIMING) return;
    if (is_dead) {
        _end_shot();
        return;
    }
    if (sprite->animation() == "shoot" && sprite->frame() < SHOOT_BULLET_FRAME) return;
    _shot_phase = ShotPhase::RELEASED;
    play_clip(shoot_sound);
    if (auto* pools = PoolManager::instance()) {
        const engine::Vec2 muzzle = shoot_point ? shoot_point->global_position() : global_position();
        pools->spawn_enemy_bullet(bullet_scene, muzzle, {_shot_direction, 0}, nullptr, telemetry_name());
    }
    // With "shoot" not running, no end signal can be counted on, so the shot is closed here.
    if (sprite->animation() != "shoot" || !sprite->is_playing()) _on_animation_finished();
}

void SnarvelShooter::_on_animation_finished() {
    if (_shot_phase == ShotPhase::NONE) return;
    // A live shooter still aiming keeps its shot open; a dead one drops through and ends it
    // unfired.
    if (_shot_phase == ShotPhase::AIMING && !is_dead) return;
    if (!is_dead) {
        sprite->play("idle");
        // The wait starts when the animation ends, so by default shots are 4 s plus the rest of
        // "shoot" apart.
        shoot_timer = shoot_time;
    }
    _end_shot();
}

void SnarvelShooter::_end_shot() {
    _shot_phase = ShotPhase::NONE;
    can_shoot = true;
}

}  // namespace game
