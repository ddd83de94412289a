#pragma once

#include "game/entities/enemy/enemy_state.h"

namespace game {

class Pirahna;

// The corpse: belly up, out of all collision, it sinks through everything and is freed 3 s
// later, leaving its drop.
class PirahnaDeadState : public EnemyState<Pirahna> {
public:
    PirahnaDeadState() : EnemyState<Pirahna>("PirahnaDeadState") {}

    void enter(const engine::Variant& params) override;
};

}  // namespace game
