#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// Lirabel in her yard in level 1: she tells what happened to Vantor and gives a small health
// pack.
class Lirabel : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/lirabel";
    Lirabel();

protected:
    void _ready() override;
};

}  // namespace game
