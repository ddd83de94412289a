/*
 * Drops the alert flag, then leaves the corpse set-up to enter_corpse, passing on the params of
 * the state change.
 */
#include "game/entities/enemy/crudgeon_pistol/states/crudgeon_pistol_dead_state.h"

#include "game/entities/enemy/crudgeon_pistol/crudgeon_pistol.h"

namespace game {

void CrudgeonPistolDeadState::enter(const engine::Variant& params) {
    CrudgeonPistol& pistol = owner();
    pistol.is_agro = false;
    pistol.enter_corpse("dead", params);
}

}  // namespace game
