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

}  // namespace
}  // namespace engine
