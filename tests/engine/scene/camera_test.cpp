/*
 * Steps a scene tree frame by frame and checks which virtual camera the director picks and where
 * its view ends up. The fixture builds two adjoining rooms with one camera each, both following
 * the same target, so tests steer the view through the target, the cameras' fields and the
 * director. Changes show up only once frames() has stepped the tree, so each test runs a frame to
 * settle the view, then steps again after its changes.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/virtual_camera_2d.h"

namespace engine::test {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        tree.initialize();
        target = tree.root()->create_child<Node2D>("Target");
        target->set_position({60, 100});
        left = room("Left", {0, 0, 512, 224});
        right = room("Right", {512, 0, 512, 224});
        director = tree.root()->create_child<CameraDirector2D>();
        // Left wins the view at the start; the hand-over test gives the right camera 2 to take it
        // away.
        left->priority = 1;
    }
    VirtualCamera2D* room(const std::string& name, Rect2 limits) {
        auto* c = tree.root()->create_child<VirtualCamera2D>(name);
        c->set_limits(limits);
        c->set_follow_target(target);
        c->dead_zone = {32, 32};
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step_frame();
    }

    SceneTree tree;
    Node2D* target = nullptr;
    VirtualCamera2D* left = nullptr;
    VirtualCamera2D* right = nullptr;
    CameraDirector2D* director = nullptr;
};

TEST_F(CameraTest, FollowsWithDeadZoneInsideLimits) {
    frames(1);
    EXPECT_EQ(director->active_camera(), left);
    // Near the left edge the view stops at the limit.
    EXPECT_EQ(director->view_center(), Vec2(128, 112));
    // The centre trails the target by half the dead zone: 300 - 32 / 2 = 284, well inside the
    // room's limits.
    target->set_position({300, 100});
    frames(1);
    EXPECT_EQ(director->view_center().x, 284);
    // Moves inside the dead zone leave the view where it is.
    target->set_position({290, 110});
    frames(1);
    EXPECT_EQ(director->view_center().x, 284);
    EXPECT_EQ(director->view_rect(), Rect2(284 - 128, 0, 256, 224));
    // The vertical lock follows sideways only.
    left->follow_axis_lock = FollowAxisLock::VERTICAL;
    // With the floor of the room lowered, the limits no longer pin y at 112, so only the lock can.
    left->limit_bottom = 1000;
    target->set_position({290, 600});
    frames(1);
    EXPECT_EQ(director->view_center().y, 112);
}

TEST_F(CameraTest, HandOverGlidesWithStartAndEndSignals) {
    frames(1);
    int started = 0, completed = 0;
    right->tween_started.connect([&] { ++started; });
    right->tween_completed.connect([&] { ++completed; });
    right->tween_duration = 0.5;
    // The right view cannot centre left of 512 + 128 = 640, so the glide ends there, not at the
    // target's 600.
    target->set_position({600, 100});
    right->priority = 2;
    frames(1);
    EXPECT_EQ(director->active_camera(), right);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(director->is_tweening());
    const real_t from = director->view_center().x;
    frames(10);
    const real_t middle = director->view_center().x;
    EXPECT_GT(middle, from);
    EXPECT_LT(middle, right->center().x);
    frames(30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(director->is_tweening());
    EXPECT_EQ(director->view_center(), right->center());
    EXPECT_EQ(started, 1);
}

TEST_F(CameraTest, ShakeDecaysToNothing) {
    frames(1);
    const Vec2 rest = director->view_center();
    director->shake(4, 0.2);
    frames(1);
    const real_t early = (director->view_center() - rest).length();
    // The bound of 6 leaves room for a shift of 4 on both axes at once, about 5.66 long.
    EXPECT_GT(early, 0);
    EXPECT_LE(early, 4 * 1.5f);
    frames(12);
    EXPECT_EQ(director->view_center(), rest);
}

TEST_F(CameraTest, ActiveCameraViewOffsetShiftsTheViewWithoutMovingTheFollow) {
    frames(1);
    const Vec2 rest = director->view_center();
    // At the left limit: the offset still shows beyond it.
    left->view_offset = {-3, 2};
    frames(1);
    EXPECT_EQ(director->view_center(), rest + Vec2(-3, 2));
    EXPECT_EQ(director->camera()->position(), rest + Vec2(-3, 2));
    EXPECT_EQ(left->center(), rest);
    // A camera without the view adds nothing.
    left->view_offset = {};
    right->view_offset = {50, 50};
    frames(1);
    EXPECT_EQ(director->view_center(), rest);
}

}  // namespace
}  // namespace engine::test
