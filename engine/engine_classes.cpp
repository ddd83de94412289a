/*
 * Calls the registration functions of the engine's modules, scene classes last, and lets only the
 * first call do so.
 */
#include "engine/engine_classes.h"

#include "engine/audio/audio_classes.h"
#include "engine/physics/physics_registration.h"
#include "engine/render/render_classes.h"
#include "engine/scene/scene_registration.h"
#include "engine/ui/ui_classes.h"

namespace engine {

void register_engine_classes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a nested call returns at once.
    done = true;
    register_render_classes();
    register_ui_classes();
    register_audio_classes();
    register_physics_classes();
    register_scene_classes();
}

}  // namespace engine
