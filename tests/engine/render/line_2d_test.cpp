/*
 * Builds small scenes with one line node each, renders them to a canvas and checks single pixels,
 * both on the line and just off it. The colour is compared exactly, so a blended or shifted edge
 * fails.
 */
#include "engine/render/line_2d.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

constexpr Rgba8 RED{255, 0, 0, 255};

// A bent line through (10,10), (30,10) and (30,30), moved by its node to (5,5): both segments are
// drawn, joined at the bend, in the node's frame; nothing lies off them.
TEST(Line2D, DrawsEachSegmentBetweenConsecutivePointsInTheNodesFrame) {
    SceneTree tree;
    auto* line = tree.root()->create_child<Line2D>();
    line->set_position({5, 5});
    // With the node's offset the points land at (15,15), (35,15) and (35,35).
    line->set_points({{10, 10}, {30, 10}, {30, 30}});
    line->set_default_color(Color(1, 0, 0, 1));
    tree.initialize();
    Canvas canvas;
    Renderer().render(tree, canvas);
    const Image& image = canvas.image();
    for (int x = 15; x <= 35; ++x) EXPECT_EQ(image.get_pixel(x, 15), RED) << "first segment at x " << x;
    for (int y = 15; y <= 35; ++y) EXPECT_EQ(image.get_pixel(35, y), RED) << "second segment at y " << y;
    // (25,25) lies halfway along the straight way back from (35,35) to (15,15), so a closing
    // segment would paint it.
    EXPECT_NE(image.get_pixel(25, 25), RED) << "not closed or filled";
    EXPECT_NE(image.get_pixel(14, 15), RED);
    EXPECT_NE(image.get_pixel(35, 36), RED);
}

TEST(Line2D, FewerThanTwoPointsDrawNothing) {
    for (const std::vector<Vec2>& points : {std::vector<Vec2>{}, std::vector<Vec2>{{10, 10}}}) {
        SceneTree tree;
        auto* line = tree.root()->create_child<Line2D>();
        line->set_points(points);
        line->set_default_color(Color(1, 0, 0, 1));
        tree.initialize();
        Canvas canvas;
        Renderer().render(tree, canvas);
        // For the single point this is the pixel where a stray dot would appear.
        EXPECT_NE(canvas.image().get_pixel(10, 10), RED);
    }
}

}  // namespace
}  // namespace engine
