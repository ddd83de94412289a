#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Bat;

// The corpse: faces the hero, shows "dead", drops its item and falls onto whatever the body's
// mask meets until it is freed 3 s later.
class BatDeadState : public EnemyState<Bat> {
public:
    BatDeadState() : EnemyState<Bat>("BatDeadState") {}

    void enter(const engine::Variant& params) override;

};

}  // namespace game
