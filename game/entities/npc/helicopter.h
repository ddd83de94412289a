#pragma once

#include "game/entities/npc/npc_cutscene.h"

namespace game {

// The rescue helicopter on its pad in level 3: the pilot (a speaker named in the dialog file)
// promises help against the truck; after the meeting the promise is stored as well. No reward.
class Helicopter : public NpcCutscene {
public:
    static constexpr const char* SCENE_PATH = "entities/npc/helicopter";
    static constexpr const char* HELP_KEY = "helicopter_help_boss_3";

    Helicopter();
    // The base's ending, then the promise of help stored at once under HELP_KEY.
    engine::Task end_cutscene() override;

protected:
    void _ready() override;
};

}  // namespace game
