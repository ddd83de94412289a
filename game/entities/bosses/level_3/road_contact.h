#pragma once

namespace engine {
class RigidBody2D;
}

namespace game {

// Whether a loose object of the truck (a bomb, a door piece) touches something other than the
// hero: a body tagged "player_root" or in group "player" does not count as ground. Needs the
// body's contact reporting on.
bool touches_ground_not_hero(const engine::RigidBody2D& body);

}  // namespace game
