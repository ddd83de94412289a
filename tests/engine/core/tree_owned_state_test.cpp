/*
 * Runs two scene trees side by side and checks that the physics world, input state, action
 * bindings and input devices belong to a tree and not to the process. The two-tree tests put
 * like-named nodes, at equal positions where it matters, into both trees and compare what each
 * tree reports. Input parsed by a tree's input object is queued until that tree steps, so each
 * tree has to be stepped on its own. The last test uses one tree and skips the queue.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/input/input_device_service.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/static_body_2d.h"

namespace engine {
namespace {

// Writes down each event it sees as "<action>" when the event is a press of "jump".
class JumpListener : public Node {
public:
    explicit JumpListener(std::string name) : Node(std::move(name)) { set_process_unhandled_input(true); }
    std::vector<std::string> seen;

protected:
    // Anything but a press of jump is noted as "other", so the list shows how many events arrived
    // as well as how each one matched.
    void _unhandled_input(const InputEvent& event) override {
        // The event is asked by action name alone, so the bindings it is matched against must come
        // with the event from the tree that delivers it.
        seen.push_back(event.is_action_pressed("jump") ? "jump" : "other");
    }
};

// Two trees alive at once in one process, as a test of two games or a tool running a second
// scene beside the first would have them.
struct TwoTrees : ::testing::Test {
    TwoTrees() {
        for (SceneTree* tree : {&a, &b}) tree->initialize();
    }
    // The tree owns the body and the returned pointer is borrowed: it is dead once the body is
    // queued for freeing and its tree has stepped.
    static StaticBody2D* box_at(SceneTree& tree, Vec2 position) {
        auto* body = tree.root()->create_child<StaticBody2D>("Box");
        body->set_position(position);
        body->create_child<CollisionShape2D>("Shape", Shape2D::rectangle({16, 16}));
        return body;
    }
    SceneTree a;
    SceneTree b;
};

TEST_F(TwoTrees, EachHasItsOwnPhysicsWorldAndNeverSeesTheOthersBodies) {
    StaticBody2D* in_a = box_at(a, {100, 100});
    ASSERT_NE(&a.physics_world(), &b.physics_world());
    EXPECT_EQ(PhysicsWorld2D::of(&a), &a.physics_world());
    EXPECT_EQ(a.physics_world().object_count(), 1u);
    EXPECT_EQ(b.physics_world().object_count(), 0u);

    // The ray runs down x = 100 from y = 0 to 200, through the box at (100, 100). A miss in b
    // therefore means that b's world does not hold the box.
    PhysicsWorld2D::RayQuery across;
    across.from = {100, 0};
    across.to = {100, 200};
    const auto hit_in_a = a.physics_world().intersect_ray(across);
    ASSERT_TRUE(hit_in_a.has_value());
    EXPECT_EQ(hit_in_a->collider, in_a);
    EXPECT_FALSE(b.physics_world().intersect_ray(across).has_value());

    // Same position as the box in a, so only the collider pointer tells which world answered.
    StaticBody2D* in_b = box_at(b, {100, 100});
    const auto hit_in_b = b.physics_world().intersect_ray(across);
    ASSERT_TRUE(hit_in_b.has_value());
    EXPECT_EQ(hit_in_b->collider, in_b);
    in_a->queue_free();
    // Only a steps. Its body leaves the physics world when the queued free is carried out, and the
    // count in b must stay at 1.
    a.step_frame();
    EXPECT_EQ(a.physics_world().object_count(), 0u);
    EXPECT_EQ(b.physics_world().object_count(), 1u);
}

TEST_F(TwoTrees, EachHasItsOwnActionsEventsAndBindings) {
    a.input().input_map().add_action("jump");
    a.input().input_map().add_binding("jump", InputBinding::physical(Key::SPACE));
    // b knows the action but gets no binding for it, so the same key press must give different
    // results in the two trees.
    b.input().input_map().add_action("jump");
    auto* listener_a = a.root()->create_child<JumpListener>("Listener");
    auto* listener_b = b.root()->create_child<JumpListener>("Listener");
    ASSERT_NE(&a.input(), &b.input());
    ASSERT_NE(&a.input_devices(), &b.input_devices());

    // "fire" is in neither input map: pressing an action by name works without declaring it.
    a.input().action_press("fire");
    a.input().parse_input_event(InputEvent::make_key(Key::SPACE, Key::SPACE, true));
    b.input().parse_input_event(InputEvent::make_key(Key::SPACE, Key::SPACE, true));
    a.step_frame();
    b.step_frame();
    EXPECT_TRUE(a.input().is_action_pressed("fire"));
    EXPECT_FALSE(b.input().is_action_pressed("fire"));
    EXPECT_TRUE(a.input().is_action_pressed("jump"));
    EXPECT_FALSE(b.input().is_action_pressed("jump")) << "b binds nothing to Space";
    // Each tree's nodes see only that tree's events, read through that tree's bindings.
    EXPECT_EQ(listener_a->seen, (std::vector<std::string>{"other", "jump"}));
    EXPECT_EQ(listener_b->seen, (std::vector<std::string>{"other"}));

    // The button goes to b only, so only b's device service may switch to reporting a gamepad.
    b.input().parse_input_event(InputEvent::make_joy_button(0, JoyButton::A, true));
    b.step_frame();
    EXPECT_TRUE(b.input_devices().is_gamepad());
    EXPECT_FALSE(a.input_devices().is_gamepad());
}

TEST(TreeInput, AnEventPushedStraightIntoTheTreeReadsThatTreesBindings) {
    SceneTree tree;
    tree.input().input_map().add_action("jump");
    tree.input().input_map().add_binding("jump", InputBinding::physical(Key::SPACE));
    auto* listener = tree.root()->create_child<JumpListener>("Listener");
    tree.initialize();
    // Delivered during the call: the listener has its entry without a step_frame, unlike with
    // parse_input_event.
    tree.push_input(InputEvent::make_key(Key::SPACE, Key::SPACE, true));
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"jump"}));
    // Same key as above, but this event has passed through no tree, so it matches no action.
    EXPECT_FALSE(InputEvent::make_key(Key::SPACE, Key::SPACE, true).is_action_pressed("jump"))
        << "an event no input delivered has no bindings to read";
}

}  // namespace
}  // namespace engine
