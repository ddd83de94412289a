#pragma once

namespace engine {

// Registers the scene module's classes in ClassDB (VirtualCamera2D, CameraDirector2D). Called
// by register_engine_classes().
void register_scene_classes();

}  // namespace engine
