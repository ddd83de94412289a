#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// The nephew Nubbet at the flooded docks of level 2: he warns of the water and its fish and
// gives a small health pack.
class Nubbet : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/nubbet";
    Nubbet();

protected:
    void _ready() override;
};

}  // namespace game
