#pragma once

#include <vector>

#include "engine/math/vec2i.h"
#include "engine/render/node2d.h"
#include "engine/render/texture.h"

namespace engine {

// The pictures of a tile map: a texture cut into equal tiles, numbered from 0 left to right
// and top to bottom, as map editors describe a tileset image (margin around the tiles and
// spacing between them, in pixels). `columns` 0 means as many as fit the texture's width.
struct TileSet {
    Texture texture;
    Vec2i tile_size{16, 16};
    int columns = 0;
    int margin = 0;
    int spacing = 0;
};

// One layer of a tile map: a grid of cells, each holding a tile id of the tileset or -1 for
// empty. The node's origin is the top-left corner of cell (0, 0); cell (x, y) covers
// [x * tile width, (x + 1) * tile width) horizontally, likewise vertically. Only the cells
// inside the canvas are drawn.
//
// Map loaders fill it like this:
//   auto* layer = parent->create_child<TileMapLayer>("Ground");
//   layer->set_tile_set({Assets::texture("tiles/level1.png"), {16, 16}, 0, 0, 0});
//   layer->resize({map_width, map_height});
//   layer->set_cell({x, y}, gid - firstgid);   // for each non-empty cell
// Collision is not handled here.
class TileMapLayer : public Node2D {
public:
    static constexpr int EMPTY = -1;

    explicit TileMapLayer(std::string name = "TileMapLayer");

    const TileSet& tile_set() const { return tile_set_; }
    void set_tile_set(TileSet tile_set);
    // Number of tiles the tileset holds.
    int tile_count() const { return static_cast<int>(tiles_.size()); }
    // The picture of tile `id`, or an empty texture.
    Texture tile_texture(int id) const;

    // Size of the grid in cells; resizing keeps the cells that stay inside and empties new ones.
    Vec2i map_size() const { return map_size_; }
    void resize(Vec2i cells);
    // Tile id of a cell; EMPTY outside the grid.
    int get_cell(Vec2i cell) const;
    // Ignored outside the grid; ids outside the tileset draw nothing.
    void set_cell(Vec2i cell, int tile_id);
    void fill(int tile_id);
    void clear() { fill(EMPTY); }
    // The cell that holds a local point (floor division; may lie outside the grid).
    Vec2i local_to_map(Vec2 local) const;
    // The top-left corner of a cell in local pixels.
    Vec2 map_to_local(Vec2i cell) const;

protected:
    void _draw(DrawContext& context) override;

private:
    TileSet tile_set_;
    std::vector<Texture> tiles_;
    Vec2i map_size_;
    std::vector<int> cells_;
};

}  // namespace engine
