#include "engine/platform/canvas_viewport.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(CanvasViewport, IntegerScaleOrAspectFitCentredInTheDrawable) {
    const Vec2i canvas(256, 224);
    struct Case {
        Vec2i drawable;
        bool integer;
        Rect2i expected;
    };
    const Case cases[] = {
        {{768, 672}, true, {0, 0, 768, 672}},         // x3 exactly
        {{1920, 1080}, true, {448, 92, 1024, 896}},   // x4 with bars all round
        {{1920, 1080}, false, {343, 0, 1234, 1080}},  // full screen: as tall as the screen
        {{1000, 2000}, false, {0, 562, 1000, 875}},   // a portrait screen: as wide as it
        {{200, 100}, true, {43, 0, 114, 100}},        // smaller than the canvas: fit
        {{0, 100}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvas_viewport(c.drawable, canvas, c.integer), c.expected) << c.drawable.x << "x" << c.drawable.y;
    }
    const Rect2i vp{448, 92, 1024, 896};
    EXPECT_EQ(drawable_to_canvas({448, 92}, vp, canvas), Vec2(0, 0));
    EXPECT_EQ(drawable_to_canvas({448 + 1024, 92 + 896}, vp, canvas), Vec2(256, 224));
    EXPECT_EQ(drawable_to_canvas({448 + 6, 92 + 4}, vp, canvas), Vec2(1.5f, 1));
}

TEST(CanvasViewport, AWidenedScreenKeepsTheHeightAndTakesTheWindowsAspect) {
    const Vec2i canvas(256, 224);
    struct Case {
        Vec2i drawable;
        Vec2i expected;
        // Scaled to fit, the screen is as tall as the drawable (no letterbox).
        bool full_height;
    };
    const Case cases[] = {
        {{1494, 672}, {498, 224}, true},   // the desktop test window
        {{1920, 1080}, {398, 224}, true},  // 16:9, rounded down
        {{768, 672}, {256, 224}, true},    // the game's own aspect
        {{500, 1000}, {256, 224}, false},  // narrower than the game: letterboxed, never narrower
        {{0, 0}, {256, 224}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.drawable.x << "x" << c.drawable.y);
        EXPECT_EQ(widened_canvas_size(c.drawable, canvas), c.expected);
        if (c.full_height) {
            EXPECT_EQ(canvas_viewport(c.drawable, c.expected, false).h, c.drawable.y);
        }
    }
}

}  // namespace
TEST(CanvasViewport, LargestIntegerScaleFitsTheAreaWithinItsBounds) {
    const Vec2i canvas{256, 224};
    EXPECT_EQ(largest_integer_scale({1920, 1040}, canvas, 4), 4);
    EXPECT_EQ(largest_integer_scale({1920, 1040}, canvas, 8), 4);
    EXPECT_EQ(largest_integer_scale({1366, 728}, canvas, 4), 3);
    EXPECT_EQ(largest_integer_scale({768, 672}, canvas, 4), 3);
    EXPECT_EQ(largest_integer_scale({767, 672}, canvas, 4), 2);
    EXPECT_EQ(largest_integer_scale({200, 100}, canvas, 4), 1);
    EXPECT_EQ(largest_integer_scale({0, 0}, canvas, 4), 1);
    EXPECT_EQ(largest_integer_scale({3840, 2160}, canvas, 4), 4);
}

}  // namespace engine
