/*
 * Feeds hand-made and virtual-device SDL events through SdlInput and SdlPlatform and checks what
 * reaches the engine's Input. Events are handed over first and come out when a physics step or
 * process frame begins, so the tests step frames explicitly after each batch. One sample session
 * serves two tests: the first pins its exact recorded text, the second replays the recording and
 * expects the same deliveries. The remaining tests cover modifier keys, the full-screen shortcut,
 * gamepad hot-plugging and extra controller mappings.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/app_config.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/platform/sdl/sdl_input.h"
#include "engine/platform/sdl/sdl_platform.h"

namespace engine {
namespace {

// The scancode names the position of the key and sym what the layout puts there. They are separate
// parameters so that a non-US board can be imitated.
SDL_Event key_event(SDL_Scancode scancode, SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    return e;
}

// The position is in window pixels, before any conversion to the canvas.
SDL_Event mouse_button_event(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouse_motion_event(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
SDL_Event finger_event(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Sets only the horizontal movement, which is why the expected drag has a vertical part of 0.
SDL_Event finger_motion_event(SDL_FingerID id, float x, float y, float dx) {
    SDL_Event e = finger_event(SDL_FINGERMOTION, id, x, y);
    e.tfinger.dx = dx;
    return e;
}

// Window pixels at twice the canvas size, no borders.
Vec2 half(Vec2 p) { return p * 0.5f; }

// Frames of SDL events as the platform would poll them.
std::vector<std::vector<SDL_Event>> sample_session() {
    // The wheel event is given no position; the expected text shows it at 10 20, where the click
    // before it was. A negative y scrolls down.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    // An AZERTY board: the key at the US "Q" position produces "a".
    return {
        {key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, true), mouse_motion_event(100, 60, 4, -2)},
        {key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, true, true),
         key_event(SDL_SCANCODE_Q, SDLK_a, true)},
        {mouse_button_event(SDL_BUTTON_LEFT, true, 20, 40), wheel},
        {finger_event(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger_event(SDL_FINGERDOWN, 12, 0.1f, 0.1f),
         finger_motion_event(77, 0.75f, 0.25f, 0.25f)},
        {finger_event(SDL_FINGERUP, 77, 0.75f, 0.25f), key_event(SDL_SCANCODE_SPACE, SDLK_SPACE, false),
         key_event(SDL_SCANCODE_F5, SDLK_F5, false)},
    };
}

TEST(SdlInput, TranslatesEventsToCanvasCoordinatesAndEngineCodes) {
    Input input;
    SdlInput sdl(input);
    // Touches are scaled up from fractions and then halved as well: with a 256 by 224 canvas,
    // finger (0.5, 0.25) is at (128, 56) and ends at (64, 28).
    sdl.set_window_to_canvas(half);
    InputScript recorded;
    input.set_recorder(&recorded);
    for (const auto& frame : sample_session()) {
        for (const auto& event : frame) EXPECT_TRUE(sdl.handle_event(event));
        // Closes the batch, so the events of each inner list are recorded under one frame number,
        // counted from 1.
        input.begin_process_frame();
    }
    // Fingers map to small indices in order of touch; finger motion is in window fractions
    // (no window here: the canvas size stands in for it).
    EXPECT_EQ(recorded.to_text(),
              "1 key Space Space down\n"
              "1 mouse_motion 50 30 2 -1\n"
              "2 key Space Space down echo\n"
              "2 key Q A down\n"
              "3 mouse_button left down 10 20\n"
              "3 mouse_button wheel_down down 10 20\n"
              "3 mouse_button wheel_down up 10 20\n"
              "4 touch 0 down 64 28\n"
              "4 touch 1 down 12.8 11.2\n"
              "4 touch_drag 0 96 28 32 0\n"
              "5 touch 0 up 96 28\n"
              "5 key Space Space up\n"
              "5 key F5 F5 up\n");
}

// Alt, Ctrl and GUI (Super) held with a key mark it as a desktop command; Shift and the locks
// do not.
TEST(SdlInput, KeysHeldWithAltCtrlOrGuiAreMarkedAsCommands) {
    // The left and right variants are mixed on purpose, so that a check for only one side of the
    // keyboard would not pass.
    const std::pair<Uint16, bool> cases[] = {{KMOD_NONE, false}, {KMOD_LALT, true},  {KMOD_RALT, true},
                                             {KMOD_LCTRL, true}, {KMOD_RGUI, true},  {KMOD_LSHIFT, false},
                                             {KMOD_NUM, false},  {KMOD_CAPS, false}};
    for (const auto& [mod, command] : cases) {
        SCOPED_TRACE(mod);
        // A new Input for each case, because the key is pressed and never released; no held key
        // carries over into the next case.
        Input input;
        SdlInput sdl(input);
        std::vector<InputEvent> seen;
        input.event_delivered.connect([&](const InputEvent& e) { seen.push_back(e); });
        SDL_Event down = key_event(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
        down.key.keysym.mod = mod;
        sdl.handle_event(down);
        input.begin_process_frame();
        // Fatal, because seen[0] is read next.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].command_modifier, command);
    }
}

// On the desktop Alt+Enter (either Enter) switches full screen and back to the mode it left,
// and never reaches the game's input; Ctrl+Enter and a plain Enter pass on as keys.
TEST(SdlPlatform, AltEnterSwitchesFullScreenAndIsNoKeyOfTheGame) {
    // The last argument 0 keeps a driver already chosen in the environment. This has to run before
    // the platform starts SDL video.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlPlatform platform("Alt+Enter test");
    ASSERT_TRUE(platform.start(AppConfig{})) << "SDL's dummy video driver (SDL_VIDEODRIVER=dummy)";
    SceneTree tree;
    SdlInput sdl(tree.input());
    int keys = 0;
    // Counts the key presses that the platform passes on to its handlers and that SdlInput
    // accepts; a shortcut kept by the platform leaves the count alone.
    platform.add_event_handler([&](const SDL_Event& e) { keys += sdl.handle_event(e) && e.type == SDL_KEYDOWN ? 1 : 0; });
    // Goes through SDL's queue and poll_events(), because calling the SdlInput directly would
    // bypass the platform, where the shortcut is handled. SDL_PushEvent copies the event, so a
    // local one will do.
    auto press = [&](SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, bool repeat = false) {
        SDL_Event down = key_event(scancode, sym, true, repeat);
        down.key.keysym.mod = mod;
        SDL_PushEvent(&down);
        platform.poll_events(tree);
    };
    // Sets a known mode to return to, whatever start() chose.
    platform.set_window_mode(WindowMode::WINDOWED);
    press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(platform.window_mode(), WindowMode::FULLSCREEN);
    press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true);
    EXPECT_EQ(platform.window_mode(), WindowMode::FULLSCREEN) << "a repeat switches nothing";
    press(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT);
    EXPECT_EQ(platform.window_mode(), WindowMode::WINDOWED) << "back to the window";
    EXPECT_EQ(keys, 0) << "the game saw none of them";
    press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL);
    press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    EXPECT_EQ(platform.window_mode(), WindowMode::WINDOWED);
    // The Ctrl+Enter and the plain Enter, and nothing from the three Alt presses before them.
    EXPECT_EQ(keys, 2);
    platform.shutdown();
}

TEST(SdlInput, ScriptedFeedDeliversTheSameSequenceAsTheBackend) {
    std::vector<std::string> from_sdl;
    // Declared outside the block because the recording and the delivered lines are still needed
    // after the first Input is gone.
    InputScript recorded;
    {
        Input input;
        SdlInput sdl(input);
        sdl.set_window_to_canvas(half);
        input.set_recorder(&recorded);
        input.event_delivered.connect([&](const InputEvent& e) {
            // Each line carries the frame as well as the event, so an event delivered in the wrong
            // frame makes the comparison fail. The replay below has to build its lines in the same
            // way.
            from_sdl.push_back(std::to_string(input.frame() + 1) + " " + e.to_text());
        });
        for (const auto& frame : sample_session()) {
            for (const auto& event : frame) sdl.handle_event(event);
            // Both runs start a physics step and then a process frame in the same order, since an
            // event may be delivered at either.
            input.begin_physics_step();
            input.begin_process_frame();
        }
    }
    // Takes the recording through its text form, so anything lost in writing or reading would show
    // up as a difference.
    const InputScript script = InputScript::from_text(recorded.to_text());
    std::vector<std::string> from_script;
    Input input;
    // The feed is handed over by address; script is declared before input and therefore outlives
    // it.
    input.set_feed(&script);
    input.event_delivered.connect([&](const InputEvent& e) {
        from_script.push_back(std::to_string(input.frame() + 1) + " " + e.to_text());
    });
    for (size_t frame = 0; frame < sample_session().size(); ++frame) {
        input.begin_physics_step();
        input.begin_process_frame();
    }
    EXPECT_EQ(from_script, from_sdl);
    // The session has 12 SDL events, and the wheel notch becomes a press and a release. The fixed
    // count also keeps two empty lists from passing as equal.
    EXPECT_EQ(from_sdl.size(), 13u);
}

// A virtual gamepad plugged in, pressed and pulled out again goes through the
// game-controller API like a real one.
TEST(SdlInput, VirtualGamepadHotPlug) {
    Input input;
    input.input_map().add_action("jump");
    input.input_map().add_binding("jump", InputBinding::button(JoyButton::A));
    SdlInput sdl(input);
    ASSERT_TRUE(sdl.start(""));
    std::vector<std::pair<int, bool>> connections;
    input.joy_connection_changed.connect([&](int device, bool on) { connections.emplace_back(device, on); });

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // The MAX enumerators follow the last real axis and button, so they serve as counts, and the
    // pad has every control SDL knows.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test needs a handle of its own, because the virtual button is set through an
    // SDL_Joystick and not through the device index.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    ASSERT_NE(joystick, nullptr);
    // One frame of a real loop: the update turns changed pad state into SDL events, the queue is
    // emptied into SdlInput, and the process frame delivers the result.
    auto pump = [&]() {
        SDL_Event e;
        SDL_GameControllerUpdate();
        while (SDL_PollEvent(&e)) sdl.handle_event(e);
        input.begin_process_frame();
    };
    pump();
    ASSERT_EQ(connections, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_EQ(input.get_joy_name(0), "Test Pad");

    // Only stores the new state; no event exists until pump() runs the update.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_TRUE(input.is_action_just_pressed("jump"));

    // Pulled out while held: the action is let go.
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    // Two frames, so that a release still waiting after the removal was handled is delivered
    // before the action is read.
    pump();
    pump();
    EXPECT_FALSE(input.is_action_pressed("jump"));
    EXPECT_EQ(connections.back(), (std::pair<int, bool>{0, false}));
    sdl.shutdown();
}

TEST(SdlInput, ExtraMappingsComeFromTheUserDataFolder) {
    // Lies in the build tree, and a folder left by an aborted run does no harm, since
    // create_directories accepts one that exists.
    const std::filesystem::path dir =
        std::filesystem::path(MEKKANAUT_BINARY_DIR) / "test_sdl_input_user_data";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before start() reads it. SDL skips lines of a mapping file that name another platform, so
    // the lookup below expects Linux.
    std::ofstream(dir / "gamecontrollerdb.txt")
        << "# one pad SDL does not know\n"
           "03000000aaaa0000bbbb000001000000,Mekkanaut Test Pad,a:b0,b:b1,x:b2,y:b3,"
           "back:b4,start:b5,leftx:a0,lefty:a1,platform:Linux,\n";
    Input input;
    SdlInput sdl(input);
    ASSERT_TRUE(sdl.start(dir.string()));
    SDL_JoystickGUID guid = SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000001000000");
    // SDL allocates this string and the caller owns it, so it goes back through SDL_free.
    char* mapping = SDL_GameControllerMappingForGUID(guid);
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Mekkanaut Test Pad"), std::string::npos);
    SDL_free(mapping);
    sdl.shutdown();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
