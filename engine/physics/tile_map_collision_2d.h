#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/vec2i.h"
#include "engine/physics/collision_object_2d.h"

namespace engine {

// The collision of one tile. Slopes are floors named by the way they rise: UP_RIGHT is low at
// the left and high at the right. 45-degree slopes fill one tile; the shallow slopes (one
// tile up over two across) are a LOW and a HIGH tile side by side.
enum class TileCollision : uint8_t {
    NONE,
    SOLID,
    // Stops bodies coming down onto the tile's top edge only.
    ONE_WAY,
    SLOPE_45_UP_RIGHT,
    SLOPE_45_UP_LEFT,
    SLOPE_22_UP_RIGHT_LOW,
    SLOPE_22_UP_RIGHT_HIGH,
    SLOPE_22_UP_LEFT_LOW,
    SLOPE_22_UP_LEFT_HIGH,
};

// Reads "solid", "one_way", "slope_45_up_right", ... (the names of the enum in lower case);
// nullopt for anything else.
std::optional<TileCollision> tile_collision_from_name(std::string_view name);
// The same collision mirrored left to right (tiles flipped horizontally in a map).
TileCollision mirrored_tile_collision(TileCollision collision);

// A static body made of a grid of tiles: each cell holds a TileCollision. The grid's top-left
// corner is this node's position; the node is not meant to rotate or scale. Faces shared by
// two solid tiles never push bodies, so bodies slide over tile seams without catching.
class TileMapCollision2D : public CollisionObject2D {
public:
    explicit TileMapCollision2D(std::string name = "TileMapCollision2D");

    // Clears the grid to `width` x `height` empty cells of `cell_size` pixels.
    void resize(int width, int height, Vec2 cell_size);
    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 cell_size() const { return cell_size_; }

    TileCollision get_cell(int x, int y) const;
    // Sets one cell (outside the grid: ignored); nearby sleeping bodies wake up.
    void set_cell(int x, int y, TileCollision collision);
    // Cell coordinates of a world position (may lie outside the grid).
    Vec2i world_to_cell(Vec2 world) const;

    // Whether the tiles collide at all (a room switches its tile layers off and on).
    bool collision_enabled() const { return collision_enabled_; }
    void set_collision_enabled(bool enabled);

    // Calls `fn(proxy, box, cell_index, one_way)` for every colliding tile whose cell touches
    // `box` (world pixels), row by row; `box` is proxy_box(proxy). One-way tiles give their top
    // edge, pushing up. With `skip_covered`, tiles whose four faces are all covered by their
    // neighbours (the inside of solid ground, which never pushes a box out nor stops one) are
    // left out.
    template <class F>
    void for_each_tile(const Rect2& box, F&& fn, bool skip_covered = false) const {
        int x0, y0, x1, y1;
        if (!collision_enabled_ || width_ <= 0 || height_ <= 0) return;
        const Vec2 origin = global_position();
        cells_at(origin, box, x0, y0, x1, y1);
        // One proxy refilled for each tile (points past its count are never read, so they are
        // left unset).
        TileProxy tile;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int index = y * width_ + x;
                const auto kind = static_cast<TileCollision>(cells_[static_cast<size_t>(index)]);
                if (kind == TileCollision::NONE) continue;
                if (skip_covered && blocked_[static_cast<size_t>(index)] == ALL_FACES_BLOCKED) continue;
                fill_tile(x, y, kind, origin, tile);
                fn(static_cast<const ConvexProxy&>(tile.proxy), static_cast<const ProxyBox&>(tile.box), index,
                   kind == TileCollision::ONE_WAY);
            }
        }
    }
    // A box enclosing `box` such that for_each_tile visits no tile for it or any box inside it
    // (whether collision is on or not); false when no such box is found (a tile in or near the
    // cells of `box`, or `box` off the grid).
    bool tile_free_box(const Rect2& box, Rect2& free) const;
    // Whether the distances tile_free_box reads are up to date with the cells (diagnostics).
    bool has_tile_distances() const { return !tile_distance_stale_; }
    // The cells for_each_tile visits for `box` (inclusive); false when it visits none.
    bool cell_range(const Rect2& box, int& x0, int& y0, int& x1, int& y1) const {
        if (!collision_enabled_ || width_ <= 0 || height_ <= 0) return false;
        cells_at(global_position(), box, x0, y0, x1, y1);
        return true;
    }
private:
    static constexpr uint8_t ALL_FACES_BLOCKED = BLOCKED_LEFT | BLOCKED_RIGHT | BLOCKED_UP | BLOCKED_DOWN;
    // A tile's shape with its box test record, refilled cell by cell.
    struct TileProxy {
        TileProxy() {}
        // Left unset: fill_tile writes every field that is read.
        union {
            ConvexProxy proxy;
        };
        ProxyBox box;
    };
    // The collision shape of cell (x, y), which holds `kind` (not NONE), in world space for a
    // grid whose top-left corner is at `origin`.
    void fill_tile(int x, int y, TileCollision kind, Vec2 origin, TileProxy& out) const;
    // cell_range for a grid whose top-left corner is at `origin`.
    void cells_at(Vec2 origin, const Rect2& box, int& x0, int& y0, int& x1, int& y1) const {
        const Vec2 lo = (box.position - origin) * inverse_cell_size_;
        const Vec2 hi = (box.end() - origin) * inverse_cell_size_;
        x0 = std::max(0, floor_to_int(lo.x));
        y0 = std::max(0, floor_to_int(lo.y));
        x1 = std::min(width_ - 1, floor_to_int(hi.x));
        y1 = std::min(height_ - 1, floor_to_int(hi.y));
    }
    // floor() for cell coordinates, clamped far outside any grid.
    static int floor_to_int(real_t v) {
        const real_t c = std::clamp(v, real_t(-1e8), real_t(1e8));
        const int i = static_cast<int>(c);
        return c < static_cast<real_t>(i) ? i - 1 : i;
    }
    void update_blocked(int x, int y);
    void wake_around(const Rect2& box);

    int width_ = 0;
    int height_ = 0;
    Vec2 cell_size_{8, 8};
    // 1 / cell_size_: cell lookups multiply (exactly the division for the usual power-of-two
    // sizes).
    Vec2 inverse_cell_size_{0.125f, 0.125f};
    std::vector<uint8_t> cells_;
    std::vector<uint8_t> blocked_;
    // For each cell, how many cells away (in x or y, whichever is more) the nearest tile is: 0
    // on a tile, at most 255. Built when the map enters the tree, and again when first needed
    // after the cells change.
    mutable std::vector<uint8_t> tile_distance_;
    mutable bool tile_distance_stale_ = true;
    void build_tile_distance() const;
    bool collision_enabled_ = true;
};

}  // namespace engine
