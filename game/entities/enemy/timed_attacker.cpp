/*
 * Cycles between idle and attack. _enemy_process runs the countdown and starts the attack, the
 * sprite's frame signal triggers release(), and the end of the animation brings back "idle" and
 * rearms the countdown.
 */
#include "game/entities/enemy/timed_attacker.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/player/player.h"

namespace game {

TimedAttacker::TimedAttacker(std::string name) : Enemy(std::move(name)) {}

void TimedAttacker::_enemy_ready() {
    countdown_ = spawn_wait;
    if (!sprite) return;
    sprite->frame_changed.connect(this, [this] { on_frame_changed(); });
    sprite->animation_finished.connect(this, [this] { on_animation_finished(); });
    sprite->play("idle");
}

bool TimedAttacker::idle_showing() const { return sprite && sprite->animation() == "idle"; }

bool TimedAttacker::counts_down() const { return is_on_screen(); }

bool TimedAttacker::faces_hero() const { return player.get() && is_on_screen() && idle_showing(); }

void TimedAttacker::_enemy_process(double delta_sec) {
    if (is_dead) return;
    // Stopping at 0 makes the exact comparison below work: 0.01 s left and a 0.016 s step give
    // 0.0, not -0.006.
    if (counts_down()) countdown_ = std::max(countdown_ - delta_sec, 0.0);
    if (!faces_hero()) return;
    turn_toward_hero();
    if (countdown_ == 0.0 && can_attack_ && may_attack()) attack();
}

void TimedAttacker::attack() {
    if (is_dead) return;
    // Stays false until the attack animation finishes, so a countdown resting at 0 cannot start a
    // second attack meanwhile.
    can_attack_ = false;
    if (sprite) sprite->play(attack_animation());
}

void TimedAttacker::on_frame_changed() {
    if (is_dead || !is_on_screen()) return;
    if (sprite->animation() == attack_animation() && sprite->frame() == release_frame()) release();
}

void TimedAttacker::on_animation_finished() {
    if (sprite->animation() != attack_animation()) return;
    sprite->play("idle");
    countdown_ = attack_time;
    can_attack_ = true;
}

}  // namespace game
