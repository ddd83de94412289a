/*
 * Holds the contact state of one hazard: enter and leave record the hero, and update counts the
 * timer down, then hits if a hit is due.
 */
#include "game/entities/enemy/hazard_contact.h"

#include "engine/render/node2d.h"
#include "game/global/player_damage_target.h"

namespace game {

void HazardContact::enter(engine::Node2D* hero) {
    inside_ = true;
    hero_ = hero;
}

// The countdown keeps its value, so stepping out and back in within 0.1 s brings no early hit.
void HazardContact::leave() {
    inside_ = false;
    hero_ = nullptr;
}

void HazardContact::tick(double delta_sec) {
    timer_ -= delta_sec;
    // Six frames of 1/60 s make the 0.1 s, whatever the rounding of their sum.
    if (timer_ < TIMER_EPSILON_SEC) timer_ = 0.0;
}

void HazardContact::update(double delta_sec, engine::Vec2 from, double damage, double knockback,
                           const std::string& source) {
    tick(delta_sec);
    if (hit_due()) hit(from, damage, knockback, source);
}

// The exact comparison with 0.0 works because tick sets the timer to 0.0 itself once it falls
// below the epsilon.
bool HazardContact::hit_due() const { return timer_ == 0.0 && inside_ && hero_.get(); }

void HazardContact::hit(engine::Vec2 from, double damage, double knockback, const std::string& source,
                        double repeat_sec) {
    engine::Node2D* target = hero_.get();
    if (!target) return;
    timer_ = repeat_sec;
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) {
        hero->take_damage(damage, from.direction_to(target->global_position()), knockback, source);
    }
}

}  // namespace game
