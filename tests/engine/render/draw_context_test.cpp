/*
 * Checks the circles a draw context puts on a canvas: their exact pixel shapes, how a disc and a
 * ring fit together, and how the context's transform and colour modulation act on them. Each
 * context draws straight into the canvas it was given, so the tests draw first and then read that
 * canvas back. Shapes are compared as rows of text, which makes a mismatch readable in the test
 * output.
 */
#include "engine/render/draw_context.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The covered columns of each row of a canvas as text: '#' covered, '.' empty.
std::vector<std::string> rows_of(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        // Any alpha above 0 counts as covered, so this only shows a shape on a canvas cleared to
        // full transparency.
        for (int x = 0; x < canvas.width(); ++x) row += canvas.image().get_pixel(x, y).a ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(DrawContextCircle, FilledAndRingShapes) {
    struct Case {
        const char* what;
        real_t radius;
        bool filled;
        real_t width;
        std::vector<std::string> rows;
    };
    // A ring is the disc of its radius without the disc of radius minus width. Width 3 takes away
    // a disc of radius 0, which is the single centre pixel; width 4 gives a negative inner radius,
    // so nothing is taken away.
    const Case cases[] = {
        {"filled radius 3", 3, true, 1,
         {".........", "....#....", "..#####..", "..#####..", ".#######.", "..#####..", "..#####..", "....#....",
          "........."}},
        {"ring radius 3", 3, false, 1,
         {".........", "....#....", "..##.##..", "..#...#..", ".#.....#.", "..#...#..", "..##.##..", "....#....",
          "........."}},
        {"ring as thick as the radius leaves the centre to a fill of radius 0", 3, false, 3,
         {".........", "....#....", "..#####..", "..#####..", ".###.###.", "..#####..", "..#####..", "....#....",
          "........."}},
        {"ring thicker than the radius is a disc", 3, false, 4,
         {".........", "....#....", "..#####..", "..#####..", ".#######.", "..#####..", "..#####..", "....#....",
          "........."}},
        {"radius 0 is one pixel", 0, true, 1,
         {".........", ".........", ".........", ".........", "....#....", ".........", ".........", ".........",
          "........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(9, 9);
        canvas.clear({0, 0, 0, 0});
        DrawContext context(canvas, Transform2D(), Color::WHITE);
        // The centre is rounded to a whole pixel.
        context.draw_circle({4.4f, 3.6f}, c.radius, Color::WHITE, c.filled, c.width);
        EXPECT_EQ(rows_of(canvas), c.rows);
    }
}

TEST(DrawContextCircle, FillAndRingTileWithoutBlendingTwice) {
    for (const real_t radius : {5.0f, 16.0f, 23.0f}) {
        for (const real_t width : {1.0f, 1.5f, 2.0f}) {
            SCOPED_TRACE(std::to_string(radius) + " / " + std::to_string(width));
            Canvas canvas(64, 64);
            canvas.clear({0, 0, 0, 255});
            // Through a camera-like whole-pixel move.
            DrawContext context(canvas, Transform2D::translation({7, -3}), Color::WHITE);
            // Half-transparent red shows both kinds of error: a pixel hit by disc and ring would
            // be blended twice and come out redder, and a gap would stay black. Width 1.5 makes
            // the inner radius fractional, so both draws have to settle the shared edge in the
            // same way.
            context.draw_circle({25, 35}, radius - width, Color(1, 0, 0, 0.5f));
            context.draw_circle({25, 35}, radius, Color(1, 0, 0, 0.5f), false, width);
            // The reference is one disc of the full radius. The move puts its centre at (32, 32),
            // so even radius 23 stays clear of the canvas edges.
            Canvas whole(64, 64);
            whole.clear({0, 0, 0, 255});
            DrawContext(whole, Transform2D::translation({7, -3}), Color::WHITE)
                .draw_circle({25, 35}, radius, Color(1, 0, 0, 0.5f));
            EXPECT_TRUE(canvas.image() == whole.image());
        }
    }
}

TEST(DrawContextCircle, ScaledTransformsAndModulateApply) {
    Canvas canvas(32, 32);
    canvas.clear({0, 0, 0, 0});
    // Local pixels -4 to 4 make 9 on the centre row, each 2 canvas pixels wide, covering columns 8
    // to 25.
    DrawContext context(canvas, Transform2D({2, 0}, {0, 2}, {16, 16}), Color(1, 1, 1, 0.5f));
    context.draw_circle({0, 0}, 4, Color::WHITE);
    // A radius of 4 local pixels spans 18 canvas pixels on the centre row at scale 2.
    int covered = 0;
    for (int x = 0; x < 32; ++x) covered += canvas.image().get_pixel(x, 16).a != 0;
    EXPECT_EQ(covered, 18);
    // White with the modulate alpha of 0.5 is 127.5, rounded up to 128. Pixels blended more than
    // once by the scaled drawing would end up higher.
    EXPECT_EQ(canvas.image().get_pixel(16, 16).a, 128);
}

}  // namespace
}  // namespace engine
