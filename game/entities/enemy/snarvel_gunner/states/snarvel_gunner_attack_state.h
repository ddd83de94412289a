#pragma once

#include "engine/core/signal.h"
#include "game/entities/enemy/enemy_state.h"

namespace game {

class SnarvelGunner;

// A burst: one bullet on entry and one more at each new loop of "attack" until bullet_count
// have left; back to idle then, or at once without a hero or off screen. A gunner that falls
// asleep fires no more of its burst.
class SnarvelGunnerAttackState : public EnemyState<SnarvelGunner> {
public:
    SnarvelGunnerAttackState() : EnemyState<SnarvelGunner>("SnarvelGunnerAttackState") {}

    void enter(const engine::Variant& params) override;
    void exit() override;
    BaseState* process(double delta) override;

    int bullets_left = 0;

private:
    void _on_frame_changed();
    engine::ConnectionId _frame_connection = 0;
};

}  // namespace game
