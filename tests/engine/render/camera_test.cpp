/*
 * Checks how a 2D camera turns its position into the world rectangle it shows, and which camera a
 * tree uses when it holds several. The expected corners follow one order of steps: centre the view
 * on position plus offset, hold it within the limits, then add the view offset, ending on whole
 * pixels. Cameras are reached both through their own pointers and through the lookup by tree root,
 * which has to keep separate trees apart.
 */
#include "engine/render/camera_2d.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

namespace engine {
namespace {

const Vec2 VIEW(256, 224);

TEST(Camera2D, CentresOnPositionPlusOffsetWithinLimits) {
    SceneTree tree;
    auto* cam = tree.root()->create_child<Camera2D>();
    tree.initialize();
    struct Case {
        Vec2 position;
        Vec2 offset;
        Vec2 top_left;
    };
    cam->set_limits(Rect2(0, 0, 640, 320));
    // Half the view is 128 by 112, so position (300, 160) gives the corner (172, 48). With the
    // offset the corner is (182.4, 44.4), expected as (182, 44). The furthest corner these limits
    // allow is (640 - 256, 320 - 224) = (384, 96).
    const Case cases[] = {
        {{300, 160}, {0, 0}, {172, 48}},
        {{300, 160}, {10.4f, -3.6f}, {182, 44}},
        {{0, 0}, {0, 0}, {0, 0}},            // left/top limits
        {{1000, 1000}, {0, 0}, {384, 96}},   // right/bottom limits
    };
    for (const Case& c : cases) {
        cam->set_position(c.position);
        cam->set_offset(c.offset);
        EXPECT_EQ(cam->get_view_rect(VIEW).position, c.top_left) << c.position.x << "," << c.position.y;
        // The transform has to use the same rounded corner as the view rectangle, so that this
        // corner lands exactly on canvas pixel (0, 0).
        EXPECT_EQ(cam->get_canvas_transform(VIEW).xform(c.top_left), Vec2(0, 0));
    }
    // A room narrower than the view keeps its left and top edges on screen.
    cam->set_limits(Rect2(100, 50, 200, 100));
    // The right limit alone would put the corner at x = 100 + 200 - 256 = 44, outside the left
    // limit, so the left limit has to win; the same goes for top over bottom.
    cam->set_position({500, 500});
    EXPECT_EQ(cam->get_view_rect(VIEW).position, Vec2(100, 50));
}

TEST(Camera2D, ViewOffsetMovesTheViewPastTheLimitsAndLeavesTheCameraAlone) {
    SceneTree tree;
    auto* cam = tree.root()->create_child<Camera2D>();
    tree.initialize();
    cam->set_limits(Rect2(0, 0, 640, 320));
    struct Case {
        const char* what;
        Vec2 position;
        Vec2 view_offset;
        Vec2 top_left;
    };
    // The view offset is added after the limits are applied: 0 - 1.6 becomes -2, and 96 + 1.4
    // becomes 97, both outside the range the limits allow.
    const Case cases[] = {
        {"inside the room", {300, 160}, {2, -2}, {174, 46}},
        {"pinned at the left and top limits", {0, 0}, {-1.6f, -2}, {-2, -2}},
        {"pinned at the right and bottom limits", {1000, 1000}, {3, 1.4f}, {387, 97}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->set_position(c.position);
        cam->set_view_offset(c.view_offset);
        EXPECT_EQ(cam->get_view_rect(VIEW).position, c.top_left);
        EXPECT_EQ(cam->position(), c.position);
    }
    // The last case left a view offset of (3, 1.4) behind; clearing it must bring the limits back
    // into full effect.
    cam->set_view_offset({});
    cam->set_position({0, 0});
    EXPECT_EQ(cam->get_view_rect(VIEW).position, Vec2(0, 0));
}

TEST(Camera2D, TheCameraMadeCurrentLastWinsAndLeavingHandsBack) {
    SceneTree tree;
    auto* a = tree.root()->create_child<Camera2D>("A");
    auto* b = tree.root()->create_child<Camera2D>("B");
    tree.initialize();
    // The first enabled camera in the tree became current on entering.
    EXPECT_TRUE(a->is_current());
    EXPECT_FALSE(b->is_current());
    b->make_current();
    EXPECT_EQ(Camera2D::current_for(tree.root()), b);
    b->set_enabled(false);
    EXPECT_EQ(Camera2D::current_for(tree.root()), a);
    b->set_enabled(true);
    // b is enabled again first, so here it is leaving the tree, not being disabled, that must rule
    // it out.
    auto kept = tree.root()->remove_child(b);
    EXPECT_EQ(Camera2D::current_for(tree.root()), a);
    // A camera of another tree is never used.
    SceneTree other;
    other.initialize();
    other.root()->create_child<Camera2D>()->make_current();
    EXPECT_EQ(Camera2D::current_for(tree.root()), a);
}

}  // namespace
}  // namespace engine
