/*
 * Shows the same sheet as Nubbet but stores its meeting under a separate quest key.
 */
#include "game/entities/npc/nubbet_hint.h"

namespace game {

NubbetHint::NubbetHint() : NpcCutscene("NubbetHint") {
    show_character("sprites/npc/nubbet");
}

void NubbetHint::_ready() {
    become("nubbet_level_2_hint", "nubbet", "nubbet_level_2_hint");
    NpcCutscene::_ready();
}

}  // namespace game
