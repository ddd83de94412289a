/*
 * Gives the shared death state the armoured form's name, animation and label.
 */
#include "game/entities/player/state_machine/states/mekk/mekk_dead.h"

namespace game {

MekkDead::MekkDead() : PlayerDeadState("MekkDead", "mekk_dead", "Mekk Dead") {}

}  // namespace game
