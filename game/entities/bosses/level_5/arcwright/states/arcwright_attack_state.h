#pragma once

#include <cstdint>

#include "engine/core/task.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/states/arcwright_state.h"

namespace game {

// One of Arcwright's two stage-1 attacks: he stops, winds up with a crackle, launches a big spark
// or a thunderbolt (unless he died meanwhile), and reports change_state_done a moment later.
class ArcwrightAttackState : public ArcwrightState {
public:
    explicit ArcwrightAttackState(ArcwrightBoss::Attack kind);

    void enter(const engine::Variant& params) override;
    BaseState* physics_process(double delta) override;

private:
    engine::Task strike(int64_t entry);

    ArcwrightBoss::Attack kind_;
};

}  // namespace game
