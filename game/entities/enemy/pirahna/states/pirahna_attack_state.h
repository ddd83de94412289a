#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Pirahna;

// Charges straight ahead at speed_agro while it sees the hero, on screen only; swims again
// once it loses him, turns at a wall.
class PirahnaAttackState : public EnemyState<Pirahna> {
public:
    PirahnaAttackState() : EnemyState<Pirahna>("PirahnaAttackState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
