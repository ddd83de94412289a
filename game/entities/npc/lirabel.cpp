/*
 * Supplies the picture, the reward and the meeting's names; the base class runs the encounter.
 */
#include "game/entities/npc/lirabel.h"

namespace game {

Lirabel::Lirabel() : NpcCutscene("Lirabel") {
    show_character("sprites/npc/lirabel");
    spawn_item = SMALL_HEALTH_PACK;
}

void Lirabel::_ready() {
    become("lirabel_level_1", "lirabel", "lirabel_level_1");
    NpcCutscene::_ready();
}

}  // namespace game
