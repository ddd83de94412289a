#pragma once

namespace engine {

// Registers the scene module's classes in ClassDB and its scenes in SceneRegistry
// ("engine/stand_in_box", "engine/lift", "engine/area", "engine/room_camera"). Calls
// register_physics_classes first. Called once at start-up.
void register_scene_classes();

}  // namespace engine
