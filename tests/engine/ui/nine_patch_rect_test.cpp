#include "engine/ui/nine_patch_rect.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A 7 x 6 texture whose pixels each carry their own coordinates (red = x, green = y), cut by
// margins left 2, top 1, right 3, bottom 2.
Texture coordinate_texture() {
    auto image = std::make_shared<Image>(7, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 7; ++x) image->set_pixel(x, y, {uint8_t(x * 10 + 1), uint8_t(y * 10 + 1), 0, 255});
    }
    return Texture(image);
}

// The texture pixel (x, y) a canvas pixel shows, as "x,y", or "-" where nothing was drawn.
std::vector<std::string> texel_rows(const Canvas& canvas, Rect2i area) {
    std::vector<std::string> rows;
    for (int y = area.y; y < area.y + area.h; ++y) {
        std::string row;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Rgba8 p = canvas.image().get_pixel(x, y);
            row += p.a == 255 && (p.r || p.g) ? std::to_string(p.r / 10) + std::to_string(p.g / 10) : "--";
            row += ' ';
        }
        rows.push_back(row);
    }
    return rows;
}

Canvas draw_patch(Vec2 size, bool center) {
    SceneTree tree;
    auto* ui = tree.root()->create_child<CanvasLayer>("UI");
    auto* patch = ui->create_child<NinePatchRect>();
    patch->set_texture(coordinate_texture());
    patch->set_patch_margins(2, 1, 3, 2);
    patch->set_draw_center(center);
    patch->set_rect({{1, 1}, size});
    tree.initialize();
    Canvas canvas(16, 12);
    Renderer renderer;
    renderer.set_clear_color(Color(0, 0, 0, 0));
    renderer.render(tree, canvas);
    return canvas;
}

TEST(NinePatchRect, CornersKeepTheirPixelsEdgesAndCentreStretch) {
    // 9 x 5: the middle column (texture x 2..3) stretches over 4 pixels, the middle row
    // (texture y 1..3) over 2.
    const Canvas canvas = draw_patch({9, 5}, true);
    EXPECT_EQ(texel_rows(canvas, {1, 1, 9, 5}), (std::vector<std::string>{
                                                    "00 10 20 20 30 30 40 50 60 ",
                                                    "01 11 21 21 31 31 41 51 61 ",
                                                    "03 13 23 23 33 33 43 53 63 ",
                                                    "04 14 24 24 34 34 44 54 64 ",
                                                    "05 15 25 25 35 35 45 55 65 ",
                                                }));
    // Nothing outside the rectangle.
    EXPECT_EQ(canvas.image().get_pixel(10, 1).a, 0);
    EXPECT_EQ(canvas.image().get_pixel(1, 6).a, 0);
}

TEST(NinePatchRect, HollowFrameAndRectanglesSmallerThanTheMargins) {
    const Canvas hollow = draw_patch({9, 5}, false);
    EXPECT_EQ(texel_rows(hollow, {1, 2, 9, 2}), (std::vector<std::string>{
                                                   "01 11 -- -- -- -- 41 51 61 ",
                                                   "03 13 -- -- -- -- 43 53 63 ",
                                               }));
    // 4 x 2 is narrower than 2 + 3 and lower than 1 + 2: the margins shrink to 1 and 3 across
    // and to 0 and 2 down; the left corner is squeezed into one column (its nearest texel is
    // column 1) and nothing is drawn outside.
    const Canvas small = draw_patch({4, 2}, true);
    EXPECT_EQ(texel_rows(small, {1, 1, 5, 3}), (std::vector<std::string>{
                                                   "14 44 54 64 -- ",
                                                   "15 45 55 65 -- ",
                                                   "-- -- -- -- -- ",
                                               }));
}

}  // namespace
}  // namespace engine
