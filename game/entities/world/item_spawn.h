#pragma once

#include <functional>
#include <string>

#include "engine/math/vec2.h"

namespace engine {
class Node;
class RandomNumberGenerator;
}  // namespace engine

namespace game {

// One entry of a drop table: the pickup scene to instantiate and its chance in percent
// (0 never, 100 always).
struct ItemSpawn {
    int chance = 0;
    std::string scene;

    // One roll: a whole number drawn from 0 to 99 passes below `chance`.
    bool roll(engine::RandomNumberGenerator& rng) const;
    // The entry's scene made and added to the spawn container (the window root when there is
    // none) at `global_position`; null, with a warning naming `dropper`, when the scene is not
    // registered. `prepare` runs on the new node before it enters the tree.
    engine::Node* drop(engine::Vec2 global_position, const std::string& dropper,
                       const std::function<void(engine::Node&)>& prepare = {}) const;
};

}  // namespace game
