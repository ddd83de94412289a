#pragma once

#include "engine/core/signal.h"
#include "game/entities/enemy/enemy_state.h"

namespace game {

class Pirahna;

// Stops and turns: "turn" plays, the piranha faces the other way, "turn" plays backwards, and
// it swims on. The two waits belong to this entry: leaving the state (only death can) drops
// them.
class PirahnaTurnState : public EnemyState<Pirahna> {
public:
    PirahnaTurnState() : EnemyState<Pirahna>("PirahnaTurnState") {}

    void enter(const engine::Variant& params) override;
    void exit() override;

private:
    void _on_animation_finished();
    engine::ConnectionId _finished_connection = 0;
    // Whether the first half (before the flip) has played.
    bool _flipped = false;
};

}  // namespace game
