#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// What a node saw of the action "jump" in each callback, as "P" (pressed), "J" (just
// pressed), "R" (just released) letters, one entry per call.
class JumpWatcher : public Node {
public:
    using Node::Node;
    std::vector<std::string> process_log;
    std::vector<std::string> physics_log;

protected:
    void _process(double) override { process_log.push_back(state()); }
    void _physics_process(double) override { physics_log.push_back(state()); }

private:
    std::string state() {
        const Input& input = get_tree()->input();
        std::string s;
        if (input.is_action_pressed("jump")) s += 'P';
        if (input.is_action_just_pressed("jump")) s += 'J';
        if (input.is_action_just_released("jump")) s += 'R';
        return s.empty() ? "-" : s;
    }
};

class ActionStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputMap& map = input.input_map();
        map.add_action("jump");
        map.add_binding("jump", InputBinding::physical(Key::SPACE));
        map.add_binding("jump", InputBinding::button(JoyButton::A));
        map.add_action("left");
        map.add_binding("left", InputBinding::axis(JoyAxis::LEFT_X, -1));
        map.add_action("right");
        map.add_binding("right", InputBinding::axis(JoyAxis::LEFT_X, 1));
        watcher = tree.root()->create_child<JumpWatcher>("Watcher");
    }

    static InputEvent space(bool down) { return InputEvent::make_key(Key::SPACE, Key::SPACE, down); }

    SceneTree tree;
    Input& input = tree.input();
    JumpWatcher* watcher = nullptr;
};

TEST_F(ActionStateTest, PressHoldReleaseSeenOnceInProcessAndInPhysics) {
    input.parse_input_event(space(true));
    tree.step_frame();  // frame 1: pressed
    tree.step_frame();  // frame 2: held
    input.parse_input_event(space(false));
    tree.step_frame();  // frame 3: released
    tree.step_frame();  // frame 4: idle
    const std::vector<std::string> expected = {"PJ", "P", "R", "-"};
    EXPECT_EQ(watcher->process_log, expected);
    EXPECT_EQ(watcher->physics_log, expected);
}

TEST_F(ActionStateTest, JustPressedFollowsPhysicsStepsNotFrames) {
    // A long frame runs two physics steps: only the first sees the press as new.
    input.parse_input_event(space(true));
    tree.iteration(2.0 / 60.0);
    EXPECT_EQ(watcher->physics_log, (std::vector<std::string>{"PJ", "P"}));
    EXPECT_EQ(watcher->process_log, (std::vector<std::string>{"PJ"}));

    // A short frame runs no physics step: the frame sees the release at once, the next
    // physics step (one frame later) still sees it as new.
    watcher->physics_log.clear();
    watcher->process_log.clear();
    input.parse_input_event(space(false));
    tree.iteration(0.25 / 60.0);
    tree.iteration(0.75 / 60.0);
    EXPECT_EQ(watcher->process_log, (std::vector<std::string>{"R", "-"}));
    EXPECT_EQ(watcher->physics_log, (std::vector<std::string>{"R"}));
}

TEST_F(ActionStateTest, TapWithinOneFrameIsNotLost) {
    input.parse_input_event(space(true));
    input.parse_input_event(space(false));
    tree.step_frame();
    EXPECT_EQ(watcher->process_log, (std::vector<std::string>{"JR"}));
    EXPECT_EQ(watcher->physics_log, (std::vector<std::string>{"JR"}));
}

TEST_F(ActionStateTest, TwoDevicesHoldingTheActionReleaseItOnlyWhenBothLetGo) {
    input.parse_input_event(space(true));
    tree.step_frame();
    input.parse_input_event(InputEvent::make_joy_button(0, JoyButton::A, true));
    tree.step_frame();  // second device joins: no new press
    input.parse_input_event(space(false));
    tree.step_frame();  // keyboard lets go: the pad still holds
    // A key repeat of a key not held changes nothing either.
    input.parse_input_event(InputEvent::make_key(Key::SPACE, Key::SPACE, true, true));
    tree.step_frame();
    input.parse_input_event(InputEvent::make_joy_button(0, JoyButton::A, false));
    tree.step_frame();
    EXPECT_EQ(watcher->process_log, (std::vector<std::string>{"PJ", "P", "P", "P", "R"}));
}

TEST_F(ActionStateTest, AxisDirectionsHaveDeadZoneAndStrength) {
    input.parse_input_event(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, -0.4f));
    tree.step_frame();
    EXPECT_FALSE(input.is_action_pressed("left"));

    input.parse_input_event(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, -0.8f));
    tree.step_frame();
    EXPECT_TRUE(input.is_action_just_pressed("left"));
    EXPECT_NEAR(input.get_action_strength("left"), 0.6f, 1e-5);
    EXPECT_NEAR(input.get_axis("left", "right"), -0.6f, 1e-5);

    // Straight across to the other side releases one direction and presses the other.
    input.parse_input_event(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, 1.0f));
    tree.step_frame();
    EXPECT_TRUE(input.is_action_just_released("left"));
    EXPECT_TRUE(input.is_action_just_pressed("right"));
    EXPECT_FLOAT_EQ(input.get_vector("left", "right", "up", "down").x, 1.0f);
    EXPECT_FLOAT_EQ(input.get_joy_axis(0, JoyAxis::LEFT_X), 1.0f);
}

TEST_F(ActionStateTest, RawStrengthIsReadBeforeTheDeadZone) {
    input.input_map().add_action("up", 0.5f);
    input.input_map().add_binding("up", InputBinding::axis(JoyAxis::LEFT_Y, -1));
    input.input_map().add_binding("up", InputBinding::physical(Key::W));
    struct Case {
        const char* what;
        InputEvent event;
        bool pressed;
        float strength;
        float raw;
    };
    const Case cases[] = {
        {"tilt inside the dead zone", InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, -0.3f), false, 0.0f, 0.3f},
        {"tilt past the dead zone", InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, -0.75f), true, 0.5f, 0.75f},
        {"a key on top of the axis", InputEvent::make_key(Key::W, Key::W, true), true, 1.0f, 1.0f},
        {"key up, axis back in the dead zone", InputEvent::make_key(Key::W, Key::W, false), true, 0.5f, 0.75f},
        {"axis back inside", InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, -0.2f), false, 0.0f, 0.2f},
        {"axis the other way", InputEvent::make_joy_axis(0, JoyAxis::LEFT_Y, 0.9f), false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.parse_input_event(c.event);
        tree.step_frame();
        EXPECT_EQ(input.is_action_pressed("up"), c.pressed);
        EXPECT_NEAR(input.get_action_strength("up"), c.strength, 1e-5);
        EXPECT_NEAR(input.get_action_raw_strength("up"), c.raw, 1e-5);
    }
    // A synthetic press has no dead zone: both strengths are what it gives.
    input.action_press("up", 0.4f);
    tree.step_frame();
    EXPECT_NEAR(input.get_action_raw_strength("up"), 0.4f, 1e-5);
    EXPECT_NEAR(input.get_action_strength("up"), 0.4f, 1e-5);
}

TEST_F(ActionStateTest, SyntheticActionsAndDisconnectsGoThroughTheQueue) {
    input.action_press("jump", 0.25f);
    EXPECT_FALSE(input.is_action_pressed("jump"));  // queued until the next frame
    tree.step_frame();
    EXPECT_TRUE(input.is_action_just_pressed("jump"));
    EXPECT_FLOAT_EQ(input.get_action_strength("jump"), 0.25f);
    input.action_release("jump");
    tree.step_frame();
    EXPECT_TRUE(input.is_action_just_released("jump"));

    // A gamepad that leaves while holding a button lets go of its actions.
    input.set_joy_connected(1, true, "pad");
    input.parse_input_event(InputEvent::make_joy_button(1, JoyButton::A, true));
    tree.step_frame();
    EXPECT_TRUE(input.is_action_pressed("jump"));
    input.set_joy_connected(1, false);
    tree.step_frame();
    EXPECT_FALSE(input.is_action_pressed("jump"));
    EXPECT_TRUE(input.get_connected_joypads().empty());
}

TEST_F(ActionStateTest, KeysReleaseAsTheyWerePressed) {
    input.input_map().add_action("fire");
    input.input_map().add_binding("fire", InputBinding::logical(Key::Z));
    // Pressed as "Z", released after the layout changed to one that names that key "Y".
    input.parse_input_event(InputEvent::make_key(Key::Y, Key::Z, true));
    tree.step_frame();
    EXPECT_TRUE(input.is_action_pressed("fire"));
    input.parse_input_event(InputEvent::make_key(Key::Y, Key::Y, false));
    tree.step_frame();
    EXPECT_TRUE(input.is_action_just_released("fire"));
    EXPECT_FALSE(input.is_key_pressed(Key::Z));

    // Losing the window's focus lets go of every key, button and stick.
    input.parse_input_event(InputEvent::make_key(Key::Y, Key::Z, true));
    input.parse_input_event(space(true));
    input.parse_input_event(InputEvent::make_mouse_button(MouseButton::LEFT, true, Vec2()));
    input.parse_input_event(InputEvent::make_joy_axis(0, JoyAxis::LEFT_X, -1.0f));
    tree.step_frame();
    input.release_all();
    tree.step_frame();
    for (const char* action : {"fire", "jump", "left"}) {
        EXPECT_TRUE(input.is_action_just_released(action)) << action;
    }
    EXPECT_FALSE(input.is_physical_key_pressed(Key::Y));
    EXPECT_FALSE(input.is_mouse_button_pressed(MouseButton::LEFT));
    EXPECT_EQ(input.get_joy_axis(0, JoyAxis::LEFT_X), 0.0f);
}

// Events reach nodes' _input in the order they were queued, together with the state.
class EventLogger : public Node {
public:
    std::vector<std::string> seen;
    EventLogger() { set_process_input(true); }

protected:
    void _input(const InputEvent& event) override {
        seen.push_back(event.to_text() + (event.is_action_pressed("jump") ? " [jump]" : ""));
    }
};

TEST_F(ActionStateTest, NodesReceiveEventsWithActionMatching) {
    auto* logger = tree.root()->create_child<EventLogger>();
    input.parse_input_event(space(true));
    input.parse_input_event(InputEvent::make_mouse_motion(Vec2(10, 20), Vec2(1, 2)));
    tree.step_frame();
    ASSERT_EQ(logger->seen.size(), 2u);
    EXPECT_EQ(logger->seen[0], "key Space Space down [jump]");
    EXPECT_EQ(logger->seen[1], "mouse_motion 10 20 1 2");
    EXPECT_EQ(input.get_mouse_position(), Vec2(10, 20));
}

}  // namespace
}  // namespace engine
