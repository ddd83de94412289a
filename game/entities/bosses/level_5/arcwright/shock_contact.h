#pragma once

#include <string>

#include "engine/core/weak_ref.h"
#include "engine/math/vec2.h"

namespace engine {
class Area2D;
class Node2D;
}  // namespace engine

namespace game {

// The shock rule of Arcwright's electric zones: the hero who last came in is remembered; while he
// is inside a shock may come whenever the cooldown left by the previous one has run out.
class ShockContact {
public:
    // Follows the hero's hit area (tagged "player_root") in and out of `zone`.
    void watch(engine::Area2D* zone, engine::Node2D* owner);
    void enter(engine::Node2D* hero);
    void leave() { inside_ = false; }
    // Outside and no cooldown left (a zone switched off).
    void reset();
    // Counts the cooldown down by `delta_sec` (not below 0).
    void tick(double delta_sec);
    bool shock_due() const { return inside_ && cooldown_ <= 0.0 && hero_.get(); }
    // Restarts the cooldown and hurts the remembered hero.
    void shock(engine::Vec2 direction, double damage, double knockback, double cooldown, const std::string& source);

    bool is_inside() const { return inside_; }
    engine::Node2D* hero() const { return hero_.get(); }

private:
    engine::WeakRef<engine::Node2D> hero_;
    bool inside_ = false;
    double cooldown_ = 0.0;
};

}  // namespace game
