/*
 * Draws a small tileset in memory, then checks the tile layer twice: its cell storage and
 * coordinate conversions without a scene, and its rendered pixels through a scene tree.
 */
#include "engine/render/tile_map_layer.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A 2x2-tile tileset image with a margin of 1 and spacing of 2; tile n is filled with
// colour (n * 50 + 50, 0, 0).
TileSet make_tileset() {
    // The green background fills the margin and the gaps, so a tile cut at the wrong place shows
    // green in the render.
    auto img = std::make_shared<Image>(1 + 4 + 2 + 4 + 1, 1 + 4 + 2 + 4 + 1, Rgba8{0, 255, 0, 255});
    for (int n = 0; n < 4; ++n) {
        // The step of 6 is a 4-pixel tile plus the spacing of 2: tile 3 starts at 1 + 6 = 7 on
        // both axes.
        const int x0 = 1 + (n % 2) * 6, y0 = 1 + (n / 2) * 6;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) img->set_pixel(x0 + x, y0 + y, {uint8_t(n * 50 + 50), 0, 0, 255});
        }
    }
    return TileSet{Texture(img), {4, 4}, 0, 1, 2};
}

TEST(TileMapLayer, CutsTheTilesetAndKeepsCellsOnResize) {
    TileMapLayer layer;
    layer.set_tile_set(make_tileset());
    ASSERT_EQ(layer.tile_count(), 4);
    EXPECT_EQ(layer.tile_texture(3).region(), (Rect2i{7, 7, 4, 4}));
    // Ids run from 0 to 3, so 4 is the first one past the end and gives an empty texture.
    EXPECT_FALSE(layer.tile_texture(4));
    layer.resize({3, 2});
    layer.set_cell({2, 1}, 3);
    // This cell is outside the 3x2 grid, and the next line uses a negative id, which reads back as
    // EMPTY.
    layer.set_cell({5, 5}, 1);
    layer.set_cell({0, 0}, -7);
    EXPECT_EQ(layer.get_cell({2, 1}), 3);
    EXPECT_EQ(layer.get_cell({0, 0}), TileMapLayer::EMPTY);
    EXPECT_EQ(layer.get_cell({-1, 0}), TileMapLayer::EMPTY);
    layer.resize({4, 4});
    EXPECT_EQ(layer.get_cell({2, 1}), 3);
    layer.resize({2, 2});
    EXPECT_EQ(layer.get_cell({2, 1}), TileMapLayer::EMPTY);
    // Division rounds down, not towards zero: -0.5 / 4 gives -1, and 7.9 / 4 gives 1.
    EXPECT_EQ(layer.local_to_map({-0.5f, 7.9f}), Vec2i(-1, 1));
    EXPECT_EQ(layer.map_to_local({2, 3}), Vec2(8, 12));
}

TEST(TileMapLayer, DrawsEachCellAtItsPlaceFromTheLayerOrigin) {
    SceneTree tree;
    auto* layer = tree.root()->create_child<TileMapLayer>();
    layer->set_tile_set(make_tileset());
    // Far larger than the canvas: only the visible part is walked.
    layer->resize({2000, 2000});
    layer->set_cell({0, 0}, 0);
    layer->set_cell({1, 0}, 1);
    layer->set_cell({0, 1}, 3);
    layer->set_cell({1999, 1999}, 2);
    // Cell (0,0) now covers x -2 to 1 and y 10 to 13, so its left half is cut off by the canvas
    // and cell (1,0) starts at x 2.
    layer->set_position({-2, 10});
    tree.initialize();
    Canvas canvas;
    Renderer().render(tree, canvas);
    EXPECT_EQ(canvas.image().get_pixel(0, 10), (Rgba8{50, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(2, 13), (Rgba8{100, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(1, 14), (Rgba8{200, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(6, 10), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(canvas.image().get_pixel(0, 9), (Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine
