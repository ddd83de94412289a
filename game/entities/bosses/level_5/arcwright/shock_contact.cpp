/*
 * Tracks whether the hero is in a zone and how long until the next shock may come. Area signals
 * set the inside flag; the zone's owner calls tick, checks shock_due and then calls shock, which
 * restarts the cooldown.
 */
#include "game/entities/bosses/level_5/arcwright/shock_contact.h"

#include <algorithm>

#include "engine/physics/area_2d.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"

namespace game {

namespace {
// Six frames of 1/60 s make 0.1 s whatever the rounding of their sum.
constexpr double COOLDOWN_EPSILON_SEC = 1e-6;
}  // namespace

void ShockContact::watch(engine::Area2D* zone, engine::Node2D* owner) {
    // The handlers capture this object, so it has to live as long as the connections.
    zone->area_entered.connect(owner, [this](engine::Area2D* area) {
        if (auto* hero = ObjectTag::get_as<engine::Node2D>(area, GameNames::TAG_PLAYER_ROOT)) enter(hero);
    });
    zone->area_exited.connect(owner, [this](engine::Area2D* area) {
        if (ObjectTag::get(area, GameNames::TAG_PLAYER_ROOT)) leave();
    });
}

void ShockContact::enter(engine::Node2D* hero) {
    hero_ = hero;
    inside_ = true;
}

void ShockContact::reset() {
    // hero_ is kept, but shock_due stays false until the next enter.
    inside_ = false;
    cooldown_ = 0.0;
}

void ShockContact::tick(double delta_sec) {
    cooldown_ -= delta_sec;
    // Time overshot below 0 is dropped too, not credited to the next cooldown.
    if (cooldown_ < COOLDOWN_EPSILON_SEC) cooldown_ = 0.0;
}

void ShockContact::shock(engine::Vec2 direction, double damage, double knockback, double cooldown,
                         const std::string& source) {
    engine::Node2D* target = hero_.get();
    if (!target) return;
    cooldown_ = std::max(cooldown, 0.0);
    if (auto* hero = dynamic_cast<PlayerDamageTarget*>(target)) hero->take_damage(damage, direction, knockback, source);
}

}  // namespace game
