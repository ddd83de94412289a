#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// The nephew Pibbet at the barricade in level 1: he tells how to break the Snarvels' walls and
// gives a small health pack.
class Pibbet : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/pibbet";
    Pibbet();

protected:
    void _ready() override;
};

}  // namespace game
