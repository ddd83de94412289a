#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Bat;

// Hangs and counts down time_to_attack while a living hero is on land and the bat is on
// screen; dives when the count reaches 0.
class BatIdleState : public EnemyState<Bat> {
public:
    BatIdleState() : EnemyState<Bat>("BatIdleState") {}

    void enter(const engine::Variant& params) override;
    BaseState* process(double delta) override;

};

}  // namespace game
