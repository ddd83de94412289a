/*
 * Looks through the bodies now in contact and answers true at the first one that carries neither
 * the player's tag nor its group.
 */
#include "game/entities/bosses/level_3/road_contact.h"

#include "engine/physics/rigid_body_2d.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"

namespace game {

bool touches_ground_not_hero(const engine::RigidBody2D& body) {
    for (engine::Node2D* other : body.get_colliding_bodies()) {
        if (other && !ObjectTag::get(other, GameNames::TAG_PLAYER_ROOT) && !other->is_in_group(GameNames::GROUP_PLAYER)) return true;
    }
    return false;
}

}  // namespace game
