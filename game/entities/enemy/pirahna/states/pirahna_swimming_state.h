#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Pirahna;

// Swims at speed_normal the way it faces, on screen only; turns at a wall, and once it has
// swum 4 to 5 s on screen, turns on a coin flip each step; charges when it sees the hero.
class PirahnaSwimmingState : public EnemyState<Pirahna> {
public:
    PirahnaSwimmingState() : EnemyState<Pirahna>("PirahnaSwimmingState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

    // Seconds of on-screen swimming until turns of its own may come.
    double turn_timer = 0.0;
};

}  // namespace game
