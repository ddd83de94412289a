/*
 * Checks the cutting of polygons into convex pieces, and the convex hull, on ordinary and
 * degenerate outlines. The pieces are judged by properties rather than by exact corners, so a
 * different but equally valid cut still passes. A small point-in-polygon test written here serves
 * as an independent judge of what the pieces cover.
 */
#include "engine/math/geometry_2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Counts the edges crossed by a ray going right from p; an odd count means inside. The strict
// comparison on both ends counts a shared corner once and also rejects horizontal edges before the
// division by their zero height. In a square from 0 to 16, the point (5, 5) crosses only the edge
// at x = 16, so it is inside.
bool point_in_polygon(Vec2 p, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x) {
            inside = !inside;
        }
    }
    return inside;
}

TEST(Geometry2D, ConcaveOutlinesCutIntoFewConvexPiecesCoveringExactlyTheOutline) {
    struct Case {
        const char* what;
        std::vector<Vec2> outline;
        // An upper limit, so a cut into fewer pieces passes too.
        size_t most_pieces;
    };
    const Case cases[] = {
        {"L", {{0, 0}, {10, 0}, {10, 30}, {40, 30}, {40, 40}, {0, 40}}, 2},
        {"U, the other winding", {{0, 0}, {0, 40}, {60, 40}, {60, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 0}}, 3},
        {"comb with straight runs and a repeated point",
         {{0, 0}, {5, 0}, {10, 0}, {10, 20}, {20, 20}, {20, 0}, {30, 0}, {30, 20}, {30, 20}, {40, 20}, {40, 0}, {50, 0},
          {50, 30}, {0, 30}},
         4},
        {"convex square stays whole", {{0, 0}, {16, 0}, {16, 16}, {0, 16}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pieces = decompose_polygon_in_convex(c.outline);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), c.most_pieces);
        const bool positive = polygon_signed_area2(c.outline) > 0;
        real_t area = 0;
        for (const auto& piece : pieces) {
            EXPECT_TRUE(is_polygon_convex(piece));
            // Pieces keep the outline's winding. With equal signs their areas add up without
            // cancelling, which the sum below relies on.
            EXPECT_EQ(polygon_signed_area2(piece) > 0, positive);
            area += polygon_signed_area2(piece);
        }
        EXPECT_FLOAT_EQ(area, polygon_signed_area2(c.outline));
        // Every sample point is in the outline exactly when it is in one piece.
        for (real_t y = 0.5f; y < 45; y += 1.0f) {
            // Samples sit at half units while the outlines have whole-number corners and
            // axis-aligned edges, so no sample falls on an outline. The ranges reach past the
            // largest outline, 60 by 40, to test points outside as well.
            for (real_t x = 0.5f; x < 65; x += 1.0f) {
                int in_pieces = 0;
                for (const auto& piece : pieces) in_pieces += point_in_polygon({x, y}, piece);
                ASSERT_EQ(in_pieces, point_in_polygon({x, y}, c.outline) ? 1 : 0) << x << "," << y;
            }
        }
    }
}

TEST(Geometry2D, DegenerateOutlinesGiveNothingAndNeverHang) {
    EXPECT_TRUE(decompose_polygon_in_convex({}).empty());
    EXPECT_TRUE(decompose_polygon_in_convex({{0, 0}, {1, 1}}).empty());
    // Three corners, but on one line, so there is no area to cut.
    EXPECT_TRUE(decompose_polygon_in_convex({{0, 0}, {5, 0}, {10, 0}}).empty());
    // A bow tie crosses itself: whatever is cut stays inside its bounds.
    for (const auto& piece : decompose_polygon_in_convex({{0, 0}, {10, 10}, {10, 0}, {0, 10}})) {
        for (Vec2 p : piece) EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= 0 && p.y <= 10);
    }
    // A many-sided circle: pieces respect the corner limit.
    std::vector<Vec2> circle;
    // Forty steps of 0.157 make 6.28, just under a full turn, so the last corner does not land on
    // the first.
    for (int i = 0; i < 40; ++i) circle.push_back({std::cos(i * 0.157f) * 50, std::sin(i * 0.157f) * 50});
    for (const auto& piece : decompose_polygon_in_convex(circle, 16)) EXPECT_LE(piece.size(), 16u);
    EXPECT_EQ(convex_hull({{1, 1}, {1, 1}}).size(), 1u);
    // (2, 0) lies on an edge and (2, 2) inside, so only the four outer corners remain.
    EXPECT_EQ(convex_hull({{0, 0}, {4, 0}, {2, 0}, {4, 4}, {0, 4}, {2, 2}}).size(), 4u);
}

}  // namespace
}  // namespace engine
