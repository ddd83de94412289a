#pragma once

#include <string>

#include "game/entities/enemy/enemy.h"

namespace game {

// The body of the kinds that stand still and attack on a timer: a countdown of `spawn_wait`
// whole seconds before the first attack and `attack_time` after the end of each, an attack
// animation whose `release_frame` lets the shot or throw go (unless dead or off screen
// then), "idle" between attacks, and the whole body turned toward the hero. Kinds say when the
// countdown runs, when they turn and when an attack may start.
class TimedAttacker : public Enemy {
public:
    explicit TimedAttacker(std::string name);

    // Whole seconds before the first attack.
    int spawn_wait = 1;
    // Seconds from the end of one attack to the next.
    double attack_time = 4.0;

    double countdown() const { return countdown_; }
    bool can_attack() const { return can_attack_; }

protected:
    void _enemy_ready() override;
    void _enemy_process(double delta_sec) override;

    // The attack animation's name and the frame of the release.
    virtual const char* attack_animation() const { return "attack"; }
    virtual int release_frame() const = 0;
    // What the attack lets go, on the release frame.
    virtual void release() = 0;
    // The default rule: the countdown runs while on screen; with the hero known and "idle"
    // showing on screen the kind turns to him and attacks at a countdown of exactly 0.
    virtual bool counts_down() const;
    virtual bool faces_hero() const;
    virtual bool may_attack() const { return faces_hero(); }

    bool idle_showing() const;

private:
    void attack();
    void on_frame_changed();
    void on_animation_finished();

    double countdown_ = 0.0;
    bool can_attack_ = true;
};

}  // namespace game
