#include <memory>
#include <string_view>

#include <fmt/ranges.h>

#include "demo/demo_classes.h"
#include "engine/core/application.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/engine_classes.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/window_service.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/web_platform.h"
#endif
#include "engine/render/assets.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_starter.h"
#include "game/game_setup.h"
#include "game/global/storage.h"


int main(int argc, char** argv) {
    engine::startup_trace("main entered");
    engine::CommandLine command_line(argc, argv);
    engine::AppConfig config = engine::AppConfig::from_command_line(command_line, game::command_line_switches());
    if (config.show_help) {
        engine::print_line(fmt::format("Usage: mekkanaut [options] [-- game options]\n\nOptions:\n{}",
                                       engine::AppConfig::options_help()));
        return 0;
    }
    if (config.show_version) {
        engine::print_line(fmt::format("mekkanaut {}", MEKKANAUT_VERSION));
        return 0;
    }
    if (!config.errors.empty()) {
        for (const std::string& message : config.errors) engine::print_error(fmt::format("mekkanaut: {}", message));
        engine::print_error("mekkanaut: see --help for the options");
        return 2;
    }
    // Without its assets the game would start on a blank screen.
    constexpr std::string_view DEFAULT_INPUT_MAP = "input/default_input_map.json";
    if (const auto missing = engine::Assets::first_missing({engine::Assets::DEFAULT_FONT, DEFAULT_INPUT_MAP})) {
        engine::print_error(fmt::format(
            "mekkanaut: cannot find the game's assets: '{}' is in none of {}. Keep the 'assets' folder beside "
            "the program or in '../share/mekkanaut/assets' from its folder.",
            *missing, fmt::join(engine::Assets::roots(), ", ")));
        return 1;
    }
    engine::Application app(std::move(config));
    engine::register_engine_classes();
    // The user data folder: --data-dir, else the platform's per-user folder.
    engine::UserDataDir::init(app.config().data_dir, "mekkanaut");
    // The save key's slow derivation runs beside the rest of start-up; the first read of the save
    // waits for it (headless, after the first frame). Joined before the program ends.
    const auto save_key = game::Storage::prepare_save_key(app.config().headless);
    engine::SdlPlatform* window = nullptr;
    // The tree's input queue takes the platform's events, scripted feeds and synthetic actions;
    // its device service starts from the project's default input map.
    engine::Input& input = app.tree().input();
    engine::InputDeviceService& input_devices = app.tree().input_devices();
    input_devices.load_default_map(*engine::Assets::resolve(DEFAULT_INPUT_MAP));
    // With a window: SDL events become input events and the audio device pulls the mixer.
    // Headless runs open no device and mix nothing.
    engine::SdlInput sdl_input(input);
    engine::SdlAudioDevice audio_device;
    if (!app.config().headless) {
#ifdef __EMSCRIPTEN__
        auto sdl = std::make_unique<engine::WebPlatform>("Mekkanaut");
        sdl->set_bindings(&input.input_map());
#else
        auto sdl = std::make_unique<engine::SdlPlatform>("Mekkanaut");
#endif
        window = sdl.get();
        sdl_input.set_window_to_canvas([window](engine::Vec2 p) { return window->window_to_canvas(p); });
        window->add_event_handler([&sdl_input](const SDL_Event& e) { sdl_input.handle_event(e); });
        app.set_platform(std::move(sdl));
    }
    app.about_to_quit.connect([&] {
        audio_device.close();
        sdl_input.shutdown();
    });
    // The canvas is drawn in headless runs only for the screenshot, when the program stops.
    bool screenshot_failed = false;
    app.about_to_quit.connect([&app, window, &screenshot_failed] {
        const std::string& path = app.config().screenshot_path;
        if (path.empty()) return;
        engine::Canvas canvas;
        if (window) {
            canvas = window->canvas();
        } else {
            engine::Renderer renderer;
            engine::WindowService::instance().prepare_render(renderer, canvas);
            renderer.render(app.tree(), canvas);
        }
        if (canvas.save_png(path)) {
            engine::info("screenshot written to {}", path);
        } else {
            screenshot_failed = true;
        }
    });
    const int code = app.run([&](engine::Application& a) {
        if (window) {
            sdl_input.start(engine::UserDataDir::root());
            input_devices.set_keyboard_layout(&engine::SdlInput::layout_key);
            audio_device.open();
        }
        engine::register_demo_classes();
        if (!game::setup(a)) engine::start_scene(a, a.config().scene);
    });
    // A screenshot that was asked for and not written makes the run fail.
    return code == 0 && screenshot_failed ? 1 : code;
}
