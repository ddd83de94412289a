/*
 * Chooses the sprite and gift at construction, then the identity just before the base _ready().
 */
#include "game/entities/npc/pibbet.h"

namespace game {

Pibbet::Pibbet() : NpcCutscene("Pibbet") {
    show_character("sprites/npc/pibbet");
    spawn_item = SMALL_HEALTH_PACK;
}

void Pibbet::_ready() {
    become("pibbet_level_1", "pibbet", "pibbet_level_1");
    NpcCutscene::_ready();
}

}  // namespace game
