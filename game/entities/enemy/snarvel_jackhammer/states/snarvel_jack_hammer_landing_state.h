#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelJackHammer;

// The hammer strikes the floor: "landing" and its sound, and the next hop one physics step
// later.
class SnarvelJackHammerLandingState : public EnemyState<SnarvelJackHammer> {
public:
    SnarvelJackHammerLandingState() : EnemyState<SnarvelJackHammer>("SnarvelJackHammerLandingState") {}

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;
};

}  // namespace game
