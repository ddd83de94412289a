// Global: flags announced once per change, window scales, the mouse guard after focus changes,
// upgrade parts.
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "game/entities/player/player_data.h"
#include "game/global/event_bus.h"
#include "game/global/global.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::InputEvent;
using engine::MouseButton;
using engine::Vec2;
using engine::Vec2i;

// The singletons are fetched after start(false), once the game that owns them is up. A null one
// stops SetUp with a fatal failure, and GoogleTest then skips the test body, so tests use both
// pointers unchecked.
class GlobalTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        global = Global::instance();
        bus = EventBus::instance();
        ASSERT_NE(global, nullptr);
        ASSERT_NE(bus, nullptr);
    }
    Global* global = nullptr;
    EventBus* bus = nullptr;
};

TEST_F(GlobalTest, FlagsAnnounceEachRealChangeOnce) {
    std::vector<bool> locks, gravity;
    bus->on_input_lock_changed.connect([&](bool v) { locks.push_back(v); });
    bus->on_gravity_lock_changed.connect([&](bool v) { gravity.push_back(v); });
    // The first false repeats the starting state and must stay silent. The first true is a change,
    // the second is not, and the same holds for the last two values, so five calls leave {true,
    // false} in each list.
    for (bool v : {false, true, true, false, false}) {
        global->set_input_locked(v);
        global->set_no_gravity(v);
    }
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_EQ(gravity, (std::vector<bool>{true, false}));
}

TEST_F(GlobalTest, LocaleCodes) {
    global->set_language(Global::Language::KO);
    EXPECT_EQ(global->locale_code(), "ko");
    EXPECT_EQ(Global::locale_code(Global::Language::RU), "ru");
    EXPECT_EQ(Global::locale_code(Global::Language::TR), "tr");
    // The cast lets in a bare number, as a stored setting could be. For 12 the answer has to be
    // "en", not an empty code.
    EXPECT_EQ(Global::locale_code(static_cast<Global::Language>(12)), "en");
}

TEST_F(GlobalTest, ScreenScales) {
    // Two screens side by side. X3 starts on the first: (1920 - 768) / 2 = 576 and (1080 - 672) /
    // 2 = 204. X2 starts at x = 2000, on the second, so it is centred there: 1920 + (2560 - 512) /
    // 2 = 2944 and (1440 - 448) / 2 = 496.
    window.set_screens({{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}});
    struct Case {
        Global::ScreenScale scale;
        bool recenter;
        Vec2i start_position;
        engine::WindowMode mode;
        Vec2i size;
        Vec2i position;
    } cases[] = {
        {Global::ScreenScale::X3, true, {10, 10}, engine::WindowMode::WINDOWED, {768, 672}, {576, 204}},
        {Global::ScreenScale::X2, true, {2000, 100}, engine::WindowMode::WINDOWED, {512, 448}, {1920 + 1024, 496}},
        {Global::ScreenScale::X4, false, {33, 44}, engine::WindowMode::WINDOWED, {1024, 896}, {33, 44}},
        {Global::ScreenScale::FULLSCREEN, true, {33, 44}, engine::WindowMode::FULLSCREEN, {300, 200}, {33, 44}},
    };
    for (const Case& c : cases) {
        // Each case begins maximized and at 300x200, a size no windowed case expects, so a scale
        // that forgets to set the mode or the size is noticed. Fullscreen must leave the size and
        // position alone even though it asks for recentering.
        window.set_window_mode(engine::WindowMode::MAXIMIZED);
        window.set_window_size({300, 200});
        window.set_window_position(c.start_position);
        global->apply_screen_scale(c.scale, c.recenter);
        EXPECT_EQ(global->screen_scale, c.scale);
        EXPECT_EQ(window.window_mode(), c.mode) << static_cast<int>(c.scale);
        EXPECT_EQ(window.window_size(), c.size) << static_cast<int>(c.scale);
        EXPECT_EQ(window.window_position(), c.position) << static_cast<int>(c.scale);
    }
}

// Counts the mouse events that reach the game's nodes.
class MouseListener : public engine::Node {
public:
    MouseListener() : engine::Node("MouseListener") { set_process_input(true); }
    int presses = 0, releases = 0, motions = 0;

protected:
    void _input(const InputEvent& event) override {
        if (event.type == engine::InputEventType::MOUSE_MOTION) ++motions;
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the member that fits the event.
        if (event.type == engine::InputEventType::MOUSE_BUTTON) ++(event.pressed ? presses : releases);
    }
};

// Adds a listener behind the guard to the started game. A swallowed event leaves its counters
// unchanged, so each test reads from them what got through.
class MouseGuardTest : public GlobalTest {
protected:
    void SetUp() override {
        GlobalTest::SetUp();
        listener = tree->root()->create_child<MouseListener>();
        run_seconds(0.5);  // past the guard of the start-up
    }
    // Events go straight into the tree instead of through input(), so the counters show only what
    // the tree delivers to its nodes.
    void click(bool pressed) { tree->push_input(InputEvent::make_mouse_button(MouseButton::LEFT, pressed, {})); }
    void move() { tree->push_input(InputEvent::make_mouse_motion({5, 5}, {1, 0})); }
    MouseListener* listener = nullptr;
};

TEST_F(MouseGuardTest, AClickRightAfterRegainingFocusIsSwallowedWithItsRelease) {
    window.set_focus(false);
    window.set_focus(true);
    run_frames(6);  // 100 ms
    move();
    click(true);
    // 100 ms plus 300 ms puts the release about 400 ms after the focus came back, when the guard's
    // time is over. It must still be swallowed because its press was; otherwise nodes would see a
    // release without a press.
    run_seconds(0.3);  // the release comes after the 250 ms
    click(false);
    EXPECT_EQ(listener->motions, 0);
    EXPECT_EQ(listener->presses, 0);
    EXPECT_EQ(listener->releases, 0);
    // Later input passes.
    move();
    click(true);
    click(false);
    EXPECT_EQ(listener->motions, 1);
    EXPECT_EQ(listener->presses, 1);
    EXPECT_EQ(listener->releases, 1);
}

TEST_F(MouseGuardTest, ClicksWhileUnfocusedAreSwallowed) {
    // Focus is not given back here, so the guard has to hold for the whole unfocused time and not
    // just for the moments after a return.
    window.set_focus(false);
    click(true);
    click(false);
    EXPECT_EQ(listener->presses + listener->releases, 0);
}

TEST_F(MouseGuardTest, MouseControlsOffSwallowEverythingAndReleaseTheMouseActions) {
    // The action is pressed by name, without a mouse event, so its later release can only come
    // from switching the mouse controls off. Events are flushed before each reading of the
    // action's state.
    input().action_press("fire");
    input().flush_events();
    ASSERT_TRUE(input().is_action_pressed("fire"));
    global->apply_mouse_controls(false);
    EXPECT_FALSE(window.mouse_visible());
    input().flush_events();
    EXPECT_FALSE(input().is_action_pressed("fire"));
    move();
    click(true);
    click(false);
    EXPECT_EQ(listener->motions + listener->presses + listener->releases, 0);
    global->apply_mouse_controls(true);
    EXPECT_TRUE(window.mouse_visible());
    // The press counts at once, with no waiting time after the controls come back. A total of 1
    // also confirms that nothing from the disabled phase was delivered late.
    click(true);
    EXPECT_EQ(listener->presses, 1);
}

TEST_F(GlobalTest, ThreePartsCompleteAnUpgrade) {
    struct Upgrade {
        Global::UpgradeType type;
        int first_part;
        // True where completing the upgrade must also hand over the weapon. For the others the
        // weapon named in the row must stay exactly as it was.
        bool owns_weapon;
        Global::WeaponType weapon;
    } upgrades[] = {
        {Global::UpgradeType::BOMB, 10, true, Global::WeaponType::BOMB},
        {Global::UpgradeType::SPRINT, 20, false, Global::WeaponType::LASER},
        {Global::UpgradeType::MACHINEGUN, 30, false, Global::WeaponType::MACHINEGUN},
    };
    for (const Upgrade& u : upgrades) {
        std::vector<std::tuple<Global::UpgradeType, int, int, bool>> events;
        const auto id = bus->on_player_upgrade_changed.connect(
            [&](Global::UpgradeType t, int count, int max, bool done) { events.emplace_back(t, count, max, done); });
        const bool weapon_before = global->player_data->weapons[static_cast<int>(u.weapon)];
        // part % 3 runs 0, 1, 2, 0, so the bomb gets the parts 10, 11, 12 and then 10 again. The
        // repeated part is announced once more, but the count stays at 3.
        for (int part = 0; part < 4; ++part) global->set_update_player_data(u.type, u.first_part + part % 3);
        // The handler holds a reference to this round's events vector, so it must be disconnected
        // before the vector goes out of scope and the next upgrade emits.
        bus->on_player_upgrade_changed.disconnect(id);
        // Fatal on purpose: the lines below index events 0 to 3 and would read past the end of a
        // shorter list.
        ASSERT_EQ(events.size(), 4u);
        EXPECT_EQ(events[0], std::make_tuple(u.type, 1, 3, false));
        EXPECT_EQ(events[1], std::make_tuple(u.type, 2, 3, false));
        EXPECT_EQ(events[2], std::make_tuple(u.type, 3, 3, true));
        EXPECT_EQ(events[3], std::make_tuple(u.type, 3, 3, true));  // a fourth part stays complete
        EXPECT_TRUE(global->is_upgrade_available(u.type));
        if (u.owns_weapon) EXPECT_TRUE(global->player_data->weapons[static_cast<int>(u.weapon)]);
        else EXPECT_EQ(global->player_data->weapons[static_cast<int>(u.weapon)], weapon_before);
    }
}

}  // namespace
}  // namespace game::testing
