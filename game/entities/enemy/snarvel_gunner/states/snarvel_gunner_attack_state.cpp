#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_attack_state.h"

#include <algorithm>

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/snarvel_gunner/snarvel_gunner.h"
#include "game/entities/enemy/snarvel_gunner/states/snarvel_gunner_idle_state.h"

namespace game {

void SnarvelGunnerAttackState::enter(const engine::Variant&) {
    SnarvelGunner& gunner = owner();
    bullets_left = std::max(gunner.bullet_count, 1);
    gunner.sprite->play("attack");
    // Connected after play(), whose own change to frame 0 is the loop of the first bullet.
    _frame_connection = gunner.sprite->frame_changed.connect(this, [this] { _on_frame_changed(); });
    gunner.fire_bullet();
    --bullets_left;
}

void SnarvelGunnerAttackState::exit() {
    owner().sprite->frame_changed.disconnect(_frame_connection);
    _frame_connection = 0;
}

// The sprite runs on while the gunner sleeps; a gunner that fell asleep drops the rest of its
// burst, and back on screen it returns to idle.
void SnarvelGunnerAttackState::_on_frame_changed() {
    SnarvelGunner& gunner = owner();
    if (gunner.is_asleep()) bullets_left = 0;
    if (gunner.sprite->frame() != 0 || bullets_left <= 0) return;
    gunner.fire_bullet();
    --bullets_left;
}

BaseState* SnarvelGunnerAttackState::process(double) {
    SnarvelGunner& gunner = owner();
    if (!gunner.player.get() || !gunner.is_on_screen() || bullets_left <= 0) return gunner.idle_state;
    return nullptr;
}

}  // namespace game
