#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// The nephew Tibbet on the service lane of level 3: he warns of the truck on the highway and
// gives a small health pack.
class Tibbet : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/tibbet";
    Tibbet();

protected:
    void _ready() override;
};

}  // namespace game
