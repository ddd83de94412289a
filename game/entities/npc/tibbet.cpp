/*
 * Fixes the sprite and gift early and the three identity strings right before the base _ready().
 */
#include "game/entities/npc/tibbet.h"

namespace game {

Tibbet::Tibbet() : NpcCutscene("Tibbet") {
    show_character("sprites/npc/tibbet");
    spawn_item = SMALL_HEALTH_PACK;
}

void Tibbet::_ready() {
    become("tibbet_level_1", "tibbet", "tibbet_level_3");
    NpcCutscene::_ready();
}

}  // namespace game
