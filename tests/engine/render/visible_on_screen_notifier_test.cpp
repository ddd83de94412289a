// The on-screen notifier: signals when its rectangle enters and leaves the camera's view.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/camera_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/visible_on_screen_notifier_2d.h"

namespace engine {
namespace {

TEST(VisibleOnScreenNotifier, FollowsTheViewAndForgetsOnLeavingTheTree) {
    SceneTree tree;
    auto* notifier = tree.root()->create_child<VisibleOnScreenNotifier2D>();
    notifier->set_rect({-4, -4, 8, 8});
    std::vector<std::string> log;
    notifier->screen_entered.connect([&] { log.push_back("entered"); });
    notifier->screen_exited.connect([&] { log.push_back("exited"); });
    tree.initialize();

    struct Step {
        Vec2 position;
        bool on_screen;
    };
    // Without a camera the view is the canvas at the world origin.
    const Step no_camera[] = {{{100, 100}, true}, {{258, 100}, true}, {{261, 100}, false}, {{-3, 0}, true}};
    for (const Step& step : no_camera) {
        notifier->set_position(step.position);
        tree.step_frame();
        EXPECT_EQ(notifier->is_on_screen(), step.on_screen) << step.position.x;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"entered", "exited", "entered"}));

    // A camera centred on (1000, 1000) shows 872..1128 x 888..1112.
    auto* camera = tree.root()->create_child<Camera2D>();
    camera->set_position({1000, 1000});
    camera->make_current();
    log.clear();
    tree.step_frame();
    EXPECT_FALSE(notifier->is_on_screen());
    notifier->set_position({1100, 1000});
    tree.step_frame();
    EXPECT_TRUE(notifier->is_on_screen());
    EXPECT_EQ(log, (std::vector<std::string>{"exited", "entered"}));

    // Leaving the tree is silent; the next entry reports afresh.
    auto node = tree.root()->remove_child(notifier);
    EXPECT_FALSE(notifier->is_on_screen());
    tree.root()->add_child_node(std::move(node));
    tree.step_frame();
    EXPECT_EQ(log, (std::vector<std::string>{"exited", "entered", "entered"}));
}

// A notifier at its parent's origin tests with the parent's transform; one moved, turned or scaled
// away from it with its own. Either way the answer is the one its own global transform gives.
TEST(VisibleOnScreenNotifier, AnswersFromItsOwnPlaceUnderAMovingParent) {
    SceneTree tree;
    auto* parent = tree.root()->create_child<Node2D>();
    auto* notifier = parent->create_child<VisibleOnScreenNotifier2D>();
    notifier->set_rect({-4, -2, 8, 4});
    tree.initialize();
    struct Placement {
        Vec2 position;
        float rotation;
        Vec2 scale;
    };
    const Placement placements[] = {
        {{0, 0}, 0, {1, 1}}, {{-30, 0}, 0, {1, 1}}, {{0, 0}, 1.2f, {1, 1}}, {{0, 0}, 0, {6, 1}}, {{0, 0}, 0, {1, 1}}};
    const Rect2 view(Vec2(), Vec2(static_cast<real_t>(Canvas::WIDTH), static_cast<real_t>(Canvas::HEIGHT)));
    int changes = 0;
    notifier->screen_entered.connect([&] { ++changes; });
    notifier->screen_exited.connect([&] { ++changes; });
    for (const Placement& placement : placements) {
        notifier->set_position(placement.position);
        notifier->set_rotation(placement.rotation);
        notifier->set_scale(placement.scale);
        // The parent sweeps across the left edge of the canvas.
        for (float x = -30; x <= 30; x += 1.5f) {
            parent->set_position({x, 100});
            const bool was = notifier->is_on_screen();
            tree.step_frame();
            const bool expected = notifier->global_transform().xform(notifier->rect()).intersects(view);
            ASSERT_EQ(notifier->is_on_screen(), expected) << "x " << x << " rotation " << placement.rotation;
            if (expected != was) --changes;
        }
    }
    // Every change of state was signalled, and nothing else.
    EXPECT_EQ(changes, 0);
}

// The answer is kept while only small moves happen; it must turn on exactly the step the full
// test turns: a shot creeping over the view's edge in tiny steps, one flying fast, a turned one,
// under a camera that moves, jumps and stands still.
TEST(VisibleOnScreenNotifier, KeptAnswersTurnOnTheSameStepAsTheFullTest) {
    SceneTree tree;
    auto* shot = tree.root()->create_child<Node2D>();
    auto* notifier = shot->create_child<VisibleOnScreenNotifier2D>();
    notifier->set_rect({-2, -2, 4, 4});
    auto* camera = tree.root()->create_child<Camera2D>();
    camera->set_position({1000, 500});
    camera->make_current();
    tree.initialize();
    const Vec2 view_size(static_cast<real_t>(Canvas::WIDTH), static_cast<real_t>(Canvas::HEIGHT));
    struct Flight {
        Vec2 start;
        Vec2 step;
        float rotation;
        Vec2 camera_step;
    };
    // The view spans 872..1128 x 388..612 at the start.
    const Flight flights[] = {
        {{1120, 500}, {0.0005f, 0}, 0, {0, 0}},       // creeps over the right edge
        {{880, 395}, {-0.0007f, -0.0003f}, 0, {0, 0}},  // over the top-left corner
        {{700, 500}, {3.3f, 0.1f}, 0, {0, 0}},         // flies across
        {{1000, 620}, {0, -0.02f}, 3.1415927f, {0, 0}},  // turned, rising into view
        {{1000, 500}, {0, 0}, 0, {2.5f, 0}},           // still, the camera passes by
        {{1126, 500}, {0.001f, 0}, 0, {0.001f, 0}},     // both creep
    };
    int signals = 0;
    notifier->screen_entered.connect([&] { ++signals; });
    notifier->screen_exited.connect([&] { ++signals; });
    int expected_signals = 0;
    for (const Flight& flight : flights) {
        shot->set_position(flight.start);
        shot->set_rotation(flight.rotation);
        camera->set_position({1000, 500});
        for (int i = 0; i < 20000; ++i) {
            if (i % 5000 == 4999) camera->set_position(camera->position() + Vec2(0, 40));  // a jump
            shot->set_position(shot->position() + flight.step);
            camera->set_position(camera->position() + flight.camera_step);
            const bool was = notifier->is_on_screen();
            notifier->update_on_screen();
            const Rect2 view = camera->get_view_rect(view_size);
            const bool expected = notifier->global_transform().xform(notifier->rect()).intersects(view);
            ASSERT_EQ(notifier->is_on_screen(), expected) << "flight from " << flight.start.x << " step " << i;
            if (expected != was) ++expected_signals;
        }
    }
    EXPECT_EQ(signals, expected_signals);
    EXPECT_GT(signals, 6);
}

}  // namespace
}  // namespace engine
