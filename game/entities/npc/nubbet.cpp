/*
 * Supplies picture, reward and names; become() comes before the base's _ready(), which reads them.
 */
#include "game/entities/npc/nubbet.h"

namespace game {

Nubbet::Nubbet() : NpcCutscene("Nubbet") {
    show_character("sprites/npc/nubbet");
    spawn_item = SMALL_HEALTH_PACK;
}

void Nubbet::_ready() {
    become("nubbet_level_1", "nubbet", "nubbet_level_2");
    NpcCutscene::_ready();
}

}  // namespace game
