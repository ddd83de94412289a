#include "engine/core/application.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "engine/scene/scene_registration.h"
#include "engine/scene/scene_starter.h"
#include "game/game_setup.h"

int main(int argc, char** argv) {
    engine::CommandLine command_line(argc, argv);
    engine::Application app(command_line);
    if (!app.config().headless) {
        engine::info("no window backend is built yet: running without a window at 60 frames/s");
    }
    return app.run([](engine::Application& application) {
        engine::register_scene_classes();
        game::setup(application);
        if (!application.config().scene.empty()) engine::start_scene(application, application.config().scene);
    });
}
