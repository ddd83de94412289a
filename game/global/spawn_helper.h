#pragma once

#include <functional>
#include <string_view>

#include "engine/math/vec2.h"

namespace engine {
class Node;
class Node2D;
}  // namespace engine

namespace game {

// Where objects spawned at run time belong, and pooled spawning with a configuration step.
// Stateless: class-level operations only.
class SpawnHelper {
public:
    SpawnHelper() = delete;

    // The current level's "SharedObjects" (or the level container) when a Game root exists,
    // else the window root, else null when there is no scene tree. Non-pooled spawns (bombs,
    // drops, debris) go here too, so that they go away with the level.
    static engine::Node* get_container();
    // An instance of `scene` from its pool in `parent` (or get_container()) at
    // `global_position`; `configure` (if any) runs before the instance's prepare_for_use().
    static engine::Node2D* spawn_pooled_configured(std::string_view scene, engine::Vec2 global_position,
                                                   const std::function<void(engine::Node2D*)>& configure,
                                                   engine::Node* parent = nullptr);
};

}  // namespace game
