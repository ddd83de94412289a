#pragma once

namespace engine {

// Registers the exported properties of the physics classes in ClassDB. Called once at
// start-up (and by tests) before maps apply object properties.
void register_physics_classes();

}  // namespace engine
