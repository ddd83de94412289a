#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// Nubbet's second meeting in level 2, in the net loft: he points at the cracked wall that hides
// the secret room. No reward.
class NubbetHint : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/nubbet_hint";
    NubbetHint();

protected:
    void _ready() override;
};

}  // namespace game
