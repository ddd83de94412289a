/*
 * Cuts a tileset's texture into a list of tile pictures, keeps a row-major grid of tile ids and
 * draws the cells the canvas can show. The ids index the list of pictures, but the grid is not
 * checked against that list when either changes: _draw skips ids the list lacks. So tileset and
 * grid can be set in either order, and a new tileset draws the same cells with its own pictures.
 */
#include "engine/render/tile_map_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/draw_context.h"

namespace engine {

TileMapLayer::TileMapLayer(std::string name) : Node2D(std::move(name)) {}

void TileMapLayer::set_tile_set(TileSet tile_set) {
    tile_set_ = std::move(tile_set);
    tiles_.clear();
    const Texture& tex = tile_set_.texture;
    const Vec2i ts = tile_set_.tile_size;
    if (!tex.is_valid() || ts.x <= 0 || ts.y <= 0) return;
    const int step_x = ts.x + tile_set_.spacing;
    const int step_y = ts.y + tile_set_.spacing;
    int columns = tile_set_.columns;
    // One spacing is added because the last tile needs none after it, so each tile counts as one
    // full step: a sheet 50 pixels wide with 16 pixel tiles 1 apart gives (50 + 1) / 17 = 3
    // columns.
    if (columns <= 0) columns = std::max(0, (tex.width() - 2 * tile_set_.margin + tile_set_.spacing) / step_x);
    const int rows = std::max(0, (tex.height() - 2 * tile_set_.margin + tile_set_.spacing) / step_y);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            tiles_.push_back(tex.sub_texture({tile_set_.margin + c * step_x, tile_set_.margin + r * step_y, ts.x, ts.y}));
        }
    }
}

Texture TileMapLayer::tile_texture(int id) const {
    if (id < 0 || id >= tile_count()) return {};
    return tiles_[static_cast<size_t>(id)];
}

void TileMapLayer::resize(Vec2i cells) {
    cells.x = std::max(0, cells.x);
    cells.y = std::max(0, cells.y);
    std::vector<int> next(static_cast<size_t>(cells.x) * cells.y, EMPTY);
    for (int y = 0; y < std::min(cells.y, map_size_.y); ++y) {
        for (int x = 0; x < std::min(cells.x, map_size_.x); ++x) {
            next[static_cast<size_t>(y) * cells.x + x] = cells_[static_cast<size_t>(y) * map_size_.x + x];
        }
    }
    // Replaced only after the copy, which still needs the old width to find the old rows.
    map_size_ = cells;
    cells_ = std::move(next);
}

int TileMapLayer::get_cell(Vec2i cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x >= map_size_.x || cell.y >= map_size_.y) return EMPTY;
    return cells_[static_cast<size_t>(cell.y) * map_size_.x + cell.x];
}

void TileMapLayer::set_cell(Vec2i cell, int tile_id) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= map_size_.x || cell.y >= map_size_.y) return;
    cells_[static_cast<size_t>(cell.y) * map_size_.x + cell.x] = tile_id < 0 ? EMPTY : tile_id;
}

void TileMapLayer::fill(int tile_id) { std::fill(cells_.begin(), cells_.end(), tile_id < 0 ? EMPTY : tile_id); }

Vec2i TileMapLayer::local_to_map(Vec2 local) const {
    const Vec2i ts = tile_set_.tile_size;
    if (ts.x <= 0 || ts.y <= 0) return {};
    // Rounded down, not toward zero: with 16 pixel tiles x = -1 gives -0.0625 and so cell -1,
    // where a plain cast would give cell 0.
    return {static_cast<int>(std::floor(local.x / ts.x)), static_cast<int>(std::floor(local.y / ts.y))};
}

Vec2 TileMapLayer::map_to_local(Vec2i cell) const {
    return {static_cast<real_t>(cell.x * tile_set_.tile_size.x), static_cast<real_t>(cell.y * tile_set_.tile_size.y)};
}

void TileMapLayer::_draw(DrawContext& context) {
    if (tiles_.empty() || cells_.empty()) return;
    // The canvas rectangle seen from local space gives the range of cells to draw.
    Canvas& canvas = context.canvas();
    const Transform2D inv = context.transform().affine_inverse();
    const Rect2 local = inv.xform(Rect2(0, 0, static_cast<real_t>(canvas.width()), static_cast<real_t>(canvas.height())));
    const Vec2i first = local_to_map(local.position);
    const Vec2i last = local_to_map(local.end());
    // Clamped to the grid; when the map lies wholly off the canvas, the last cell falls before the
    // first and the loops do not run.
    const int x0 = std::max(0, first.x), y0 = std::max(0, first.y);
    const int x1 = std::min(map_size_.x - 1, last.x), y1 = std::min(map_size_.y - 1, last.y);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int id = cells_[static_cast<size_t>(y) * map_size_.x + x];
            if (id < 0 || id >= tile_count()) continue;
            context.draw_texture(tiles_[static_cast<size_t>(id)], map_to_local({x, y}));
        }
    }
}

}  // namespace engine
