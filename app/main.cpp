#include <memory>

#include "engine/audio/audio_classes.h"
#include "engine/core/application.h"
#include "engine/core/command_line.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/io/user_data_dir.h"
#include "engine/platform/sdl/sdl_audio_device.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/animation_player.h"
#include "engine/render/assets.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_2d.h"
#include "engine/render/tile_map_layer.h"
#include "engine/scene/scene_registration.h"
#include "engine/scene/scene_starter.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/ui_classes.h"
#include "game/game_setup.h"

namespace {

constexpr engine::Vec2i DEMO_CELLS{32, 14};

engine::TileMapLayer* add_demo_layer(engine::Node* parent, const char* name) {
    auto* layer = parent->create_child<engine::TileMapLayer>(name);
    auto sheet = engine::Assets::sprite_frames("sprites/demo/tiles");
    if (sheet && !sheet->frames().empty()) {
        layer->set_tile_set({engine::Texture(sheet->frames().front().second.shared_image()), {16, 16}, 0, 0, 1});
    }
    layer->resize(DEMO_CELLS);
    return layer;
}

engine::AnimatedSprite2D* add_demo_sprite(engine::Node* parent, const char* animation, engine::Vec2 pos) {
    auto* s = parent->create_child<engine::AnimatedSprite2D>(animation);
    s->set_sprite_frames(engine::Assets::sprite_frames("sprites/demo/demo"));
    s->set_autoplay(animation);
    s->set_position(pos);
    return s;
}

// What the window shows while the game adds no scene of its own: a small level from the demo
// sheets with a running hero followed by the camera, spinning coins, a HUD and a typed message.
void build_demo_scene(engine::Node* root) {
    using namespace engine;
    enum Tile { GRASS, DIRT, BRICK, METAL, WALL, PIPE, CRATE, WINDOW };
    auto* world = root->create_child<Node2D>("DemoWorld");
    auto* back = add_demo_layer(world, "Back");
    back->fill(WALL);
    for (int x = 2; x < DEMO_CELLS.x; x += 6) back->set_cell({x, 3}, WINDOW);
    auto* front = add_demo_layer(world, "Front");
    for (int x = 0; x < DEMO_CELLS.x; ++x) {
        front->set_cell({x, DEMO_CELLS.y - 2}, GRASS);
        front->set_cell({x, DEMO_CELLS.y - 1}, DIRT);
    }
    for (int x = 5; x < 10; ++x) front->set_cell({x, 8}, BRICK);
    for (int x = 18; x < 24; ++x) front->set_cell({x, 6}, PIPE);
    front->set_cell({13, 11}, CRATE);
    front->set_cell({14, 11}, CRATE);
    front->set_cell({14, 10}, CRATE);
    front->set_cell({26, 11}, METAL);
    // Coins spin out of step with each other.
    for (int i = 0; i < 9; ++i) {
        auto* coin = add_demo_sprite(world, "coin", i < 5 ? Vec2(92.0f + 16 * i, 116) : Vec2(300.0f + 16 * (i - 5), 84));
        coin->set_autoplay("");
        coin->play("coin");
        coin->set_frame(i % 4);
    }
    add_demo_sprite(world, "slime", {200, 187});
    add_demo_sprite(world, "slime", {380, 187})->set_flip_h(true);

    auto* hero = add_demo_sprite(world, "run", {40, 184});
    hero->set_z_index(1);
    auto* camera = hero->create_child<Camera2D>();
    camera->set_limits(Rect2(0, 0, DEMO_CELLS.x * 16.0f, DEMO_CELLS.y * 16.0f));
    camera->make_current();
    // The hero runs to the right end and back, turning round at each end.
    auto run = std::make_shared<Animation>(12.0, AnimationLoopMode::LINEAR);
    const int path = run->add_value_track(".", "position");
    run->insert_value_key(path, 0.0, Vec2(40, 184), TransitionType::LINEAR);
    run->insert_value_key(path, 6.0, Vec2(470, 184), TransitionType::LINEAR);
    run->insert_value_key(path, 12.0, Vec2(40, 184));
    const int turn = run->add_value_track(".", "flip_h", InterpolationType::NEAREST);
    run->insert_value_key(turn, 0.0, false);
    run->insert_value_key(turn, 6.0, true);
    auto* player = hero->create_child<AnimationPlayer>();
    player->add_animation("run", run);
    player->set_autoplay("run");

    auto* hud = root->create_child<CanvasLayer>("DemoHud");
    hud->set_layer(100);
    auto* bar = hud->create_child<ColorRect>();
    bar->set_rect({0, 0, 256, 18});
    bar->set_color(Color(0.1f, 0.11f, 0.17f, 0.85f));
    auto* title = hud->create_child<Label>();
    title->set_rect({0, 1, 252, 16});
    title->set_text("MEKKANAUT");
    title->set_horizontal_alignment(HorizontalAlignment::RIGHT);
    title->set_font_color(Color::from_rgba8(0x73, 0xef, 0xf7));
    title->set_shadow_color(Color::from_rgba8(0x29, 0x36, 0x6f));
    for (int i = 0; i < 3; ++i) {
        auto* heart = hud->create_child<Sprite2D>();
        heart->set_texture(Assets::texture("sprites/demo/demo#heart"));
        heart->set_centered(false);
        heart->set_position({4.0f + 10 * i, 5});
    }
    auto* box = hud->create_child<ColorRect>();
    box->set_rect({8, 22, 240, 38});
    box->set_color(Color(0.1f, 0.11f, 0.17f, 0.85f));
    auto* message = hud->create_child<RichTextLabel>("Message");
    message->set_rect({12, 25, 232, 34});
    message->set_text(
        "[color=#ffcd75]Robot:[/color] Coins [img=8]sprites/demo/demo#coin_0[/img] ahead! "
        "Привет! こんにちは! 안녕!");
    auto typing = std::make_shared<Animation>(6.0, AnimationLoopMode::LINEAR);
    const int ratio = typing->add_value_track("Message", "visible_ratio");
    typing->insert_value_key(ratio, 0.0, 0.0);
    typing->insert_value_key(ratio, 3.0, 1.0);
    auto* typist = hud->create_child<AnimationPlayer>();
    typist->set_root_node("..");
    typist->add_animation("type", typing);
    typist->set_autoplay("type");
}

}  // namespace

int main(int argc, char** argv) {
    engine::CommandLine command_line(argc, argv);
    engine::Application app(command_line);
    engine::register_ui_classes();
    engine::register_audio_classes();
    // The user data folder: --data-dir, else the platform's per-user folder.
    engine::UserDataDir::init(app.config().data_dir, "mekkanaut");
    engine::SdlPlatform* window = nullptr;
    // One input queue for the platform's events, scripted feeds and synthetic actions; the
    // device service starts from the project's default input map.
    engine::Input input;
    input.attach(app.tree());
    engine::InputDeviceService input_devices(input);
    input_devices.load_default_map(
        engine::Assets::resolve("input/default_input_map.json").value_or("input/default_input_map.json"));
    // With a window: SDL events become input events and the audio device pulls the mixer.
    // Headless runs open no device and mix nothing.
    engine::SdlInput sdl_input(input);
    engine::SdlAudioDevice audio_device;
    if (!app.config().headless) {
        auto sdl = std::make_unique<engine::SdlPlatform>("Mekkanaut");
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
            engine::Renderer().render(app.tree(), canvas);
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
        engine::register_scene_classes();
        game::setup(a);
        if (!a.config().scene.empty()) {
            engine::start_scene(a, a.config().scene);
        } else if (a.tree().root()->get_child_count() == 0) {
            build_demo_scene(a.tree().root());
        }
    });
    // A screenshot that was asked for and not written makes the run fail.
    return code == 0 && screenshot_failed ? 1 : code;
}
