/*
 * Adds a second save entry for the promise of help to the shared encounter, written once the
 * base's ending has run through, even if the hero is gone by then.
 */
#include "game/entities/npc/helicopter.h"

#include "game/global/storage.h"

namespace game {

Helicopter::Helicopter() : NpcCutscene("Helicopter") {
    show_character("sprites/npc/helicopter");
}

void Helicopter::_ready() {
    become("helicopter_level_3", "", "helicopter_level_3");
    NpcCutscene::_ready();
}

engine::Task Helicopter::end_cutscene() {
    co_await NpcCutscene::end_cutscene();
    Storage::get().save(Storage::SaveSection::NPC, HELP_KEY, true, true);
}

}  // namespace game
