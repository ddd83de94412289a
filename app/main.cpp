#include "engine/audio/audio_classes.h"
#include "engine/core/application.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "game/game_setup.h"

int main(int argc, char** argv) {
    engine::CommandLine command_line(argc, argv);
    engine::Application app(command_line);
    engine::register_audio_classes();
    // One input queue for the platform's events, scripted feeds and synthetic actions; the
    // device service starts from the project's default input map.
    engine::Input input;
    input.attach(app.tree());
    engine::InputDeviceService input_devices(input);
    input_devices.load_default_map("assets/input/default_input_map.json");
    if (!app.config().headless) {
        engine::info("no window backend is built yet: running without a window at 60 frames/s");
    }
    return app.run(game::setup);
}
