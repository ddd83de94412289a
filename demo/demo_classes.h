#pragma once

namespace engine {

// Registers the demo objects the test map is made of: the classes StandInBox, ShuttleBody2D and
// RectArea2D in ClassDB and the scenes "engine/stand_in_box", "engine/lift", "engine/area" and
// "engine/room_camera" in SceneRegistry. Call after register_engine_classes(); the program,
// tests and benchmarks that load the test map call it at start-up.
void register_demo_classes();

}  // namespace engine
