#pragma once

namespace engine {

// Registers the exported properties of the physics classes in ClassDB. Called by
// register_engine_classes(), after the render classes their bodies derive from.
void register_physics_classes();

}  // namespace engine
