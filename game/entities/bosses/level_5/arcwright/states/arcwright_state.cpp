/*
 * Gives the boss's states their shared helpers. The root is cast anew on each call, and a helper
 * does nothing when the boss is missing.
 */
#include "game/entities/bosses/level_5/arcwright/states/arcwright_state.h"

#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"

namespace game {

ArcwrightBoss* ArcwrightState::boss() const { return dynamic_cast<ArcwrightBoss*>(root); }

void ArcwrightState::play(const std::string& animation) const {
    if (ArcwrightBoss* owner = boss(); owner && owner->animator) owner->animator->play(animation);
}

void ArcwrightState::hold_still() const {
    ArcwrightBoss* owner = boss();
    if (!owner) return;
    // Only x is cleared; the vertical speed goes into the slide as it stands.
    owner->velocity.x = 0;
    owner->move_and_slide();
}

}  // namespace game
