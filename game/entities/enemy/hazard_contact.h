#pragma once

#include <cstdint>
#include <string>

#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"

namespace engine {
class Node;
class Node2D;
}  // namespace engine

namespace game {

class PlayerDamageTarget;

// The contact rule every static hazard shares: while the hero is inside he is hit on the first
// frame and again whenever a 0.1 s countdown has run out; his own invulnerability after a hit
// decides which of those hits cost health.
class HazardContact {
public:
    static constexpr double REPEAT_SEC = 0.1;
    static constexpr double TIMER_EPSILON_SEC = 1e-6;
    // The hazards' own physics layer (layer 9, where the bots' hazard sensors look).
    static constexpr uint32_t LAYER = 1u << 8;

    // The hero came in (`hero` is the object his tag "player_root" names) or left.
    void enter(engine::Node2D* hero);
    void leave();

    // Counts the repeat down by `delta_sec` (not below 0).
    void tick(double delta_sec);
    // Whether a hit is due now: the countdown ran out and a remembered hero is inside.
    bool hit_due() const;
    // The hit: restarts the countdown (at `repeat_sec`) and hurts the hero with the direction
    // from `from` to him.
    void hit(engine::Vec2 from, double damage, double knockback, const std::string& source,
             double repeat_sec = REPEAT_SEC);

    // One frame of the plain rule: the countdown, then the hit when one is due.
    void update(double delta_sec, engine::Vec2 from, double damage, double knockback, const std::string& source);

    bool is_inside() const { return inside_; }
    engine::Node2D* hero() const { return hero_.get(); }
    double timer() const { return timer_; }

private:
    bool inside_ = false;
    engine::WeakRef<engine::Node2D> hero_;
    double timer_ = 0.0;
};

}  // namespace game
