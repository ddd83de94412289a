#pragma once

namespace engine {

// Registers every engine class with ClassDB (and the node classes with NodeProperties):
// render, user interface, audio, physics and scene, bases before the classes that derive
// from them. The program, tests and benchmarks call it once at start-up, before the game's
// registration and before maps or animations set properties by name; later calls do nothing.
void register_engine_classes();

}  // namespace engine
