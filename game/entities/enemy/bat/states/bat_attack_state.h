#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Bat;

// Dives straight at the hero; rises when he takes to the water, flies away when he dies.
class BatAttackState : public EnemyState<Bat> {
public:
    BatAttackState() : EnemyState<Bat>("BatAttackState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

};

}  // namespace game
