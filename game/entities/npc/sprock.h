#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// The inventor Sprock in his garage in level 1: he checks the suit and explains it; the hero
// stops 50 px from him. Gives a small health pack.
class Sprock : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/sprock";
    // The inventor lets the hero come nearer than the others.
    static constexpr double MOVE_DISTANCE = 50.0;

    Sprock();

protected:
    void _ready() override;
};

}  // namespace game
