/*
 * Sets sprite and gift at construction, then identity and stopping distance before the base
 * _ready() runs.
 */
#include "game/entities/npc/sprock.h"

namespace game {

Sprock::Sprock() : NpcCutscene("Sprock") {
    show_character("sprites/npc/sprock");
    spawn_item = SMALL_HEALTH_PACK;
}

void Sprock::_ready() {
    become("sprock_level_1", "sprock", "sprock_level_1");
    move_distance = MOVE_DISTANCE;
    NpcCutscene::_ready();
}

}  // namespace game
