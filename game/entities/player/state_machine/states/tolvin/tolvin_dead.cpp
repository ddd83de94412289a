/*
 * Hands the shared death state its names; nothing else differs here.
 */
#include "game/entities/player/state_machine/states/tolvin/tolvin_dead.h"

namespace game {

TolvinDead::TolvinDead() : PlayerDeadState("TolvinDead", "dead", "Tolvin Dead") {}

}  // namespace game
