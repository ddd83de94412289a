#include "engine/physics/tile_map_collision_2d.h"

#include <array>

#include "engine/core/log.h"
#include "engine/physics/physics_world_2d.h"

namespace engine {

namespace {

struct TileShape {
    int count;
    std::array<Vec2, 4> points;
    // Parts of the left, right, top and bottom faces that the tile fills, as [from, to] in
    // 0..1 along the face (from > to: no face).
    std::array<std::array<real_t, 2>, 4> faces;
    // Push directions never used (a tip that rests on the floor line).
    uint8_t always_blocked;
};

constexpr std::array<real_t, 2> FULL{0, 1};
constexpr std::array<real_t, 2> NONE{1, 0};
constexpr std::array<real_t, 2> LOWER_HALF{0.5f, 1};
enum Face { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

const TileShape& tile_shape(TileCollision kind) {
    static const std::array<TileShape, 9> shapes = {{
        {0, {}, {NONE, NONE, NONE, NONE}, 0},
        {4, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, {FULL, FULL, FULL, FULL}, 0},
        {2, {{{0, 0}, {1, 0}}}, {NONE, NONE, NONE, NONE}, 0},
        {3, {{{0, 1}, {1, 0}, {1, 1}}}, {NONE, FULL, NONE, FULL}, BLOCKED_LEFT},
        {3, {{{0, 0}, {1, 1}, {0, 1}}}, {FULL, NONE, NONE, FULL}, BLOCKED_RIGHT},
        {3, {{{0, 1}, {1, 0.5f}, {1, 1}}}, {NONE, LOWER_HALF, NONE, FULL}, BLOCKED_LEFT},
        {4, {{{0, 0.5f}, {1, 0}, {1, 1}, {0, 1}}}, {LOWER_HALF, FULL, NONE, FULL}, 0},
        {3, {{{0, 0.5f}, {1, 1}, {0, 1}}}, {LOWER_HALF, NONE, NONE, FULL}, BLOCKED_RIGHT},
        {4, {{{0, 0}, {1, 0.5f}, {1, 1}, {0, 1}}}, {FULL, LOWER_HALF, NONE, FULL}, 0},
    }};
    return shapes[static_cast<size_t>(kind)];
}

constexpr std::array<std::string_view, 9> NAMES = {
    "none",
    "solid",
    "one_way",
    "slope_45_up_right",
    "slope_45_up_left",
    "slope_22_up_right_low",
    "slope_22_up_right_high",
    "slope_22_up_left_low",
    "slope_22_up_left_high",
};

}  // namespace

std::optional<TileCollision> tile_collision_from_name(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<TileCollision>(i);
    }
    return std::nullopt;
}

TileCollision mirrored_tile_collision(TileCollision c) {
    switch (c) {
        case TileCollision::SLOPE_45_UP_RIGHT: return TileCollision::SLOPE_45_UP_LEFT;
        case TileCollision::SLOPE_45_UP_LEFT: return TileCollision::SLOPE_45_UP_RIGHT;
        case TileCollision::SLOPE_22_UP_RIGHT_LOW: return TileCollision::SLOPE_22_UP_LEFT_LOW;
        case TileCollision::SLOPE_22_UP_RIGHT_HIGH: return TileCollision::SLOPE_22_UP_LEFT_HIGH;
        case TileCollision::SLOPE_22_UP_LEFT_LOW: return TileCollision::SLOPE_22_UP_RIGHT_LOW;
        case TileCollision::SLOPE_22_UP_LEFT_HIGH: return TileCollision::SLOPE_22_UP_RIGHT_HIGH;
        default: return c;
    }
}

TileMapCollision2D::TileMapCollision2D(std::string name)
    : CollisionObject2D(std::move(name), CollisionObjectKind::TILE_MAP) {
    // A map filled before it joins the world (a level's layers) gets its distances while the
    // level loads, not in the first step that asks for a free box.
    tree_entered.connect(nullptr, [this] {
        if (tile_distance_stale_) build_tile_distance();
    });
}

void TileMapCollision2D::resize(int width, int height, Vec2 cell_size) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    if (cell_size.x <= 0 || cell_size.y <= 0) {
        warning("tile collision '{}': cell size must be positive, using 8 x 8", name());
        cell_size = {8, 8};
    }
    cell_size_ = cell_size;
    inverse_cell_size_ = {1 / cell_size.x, 1 / cell_size.y};
    cells_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    blocked_.assign(cells_.size(), 0);
    tile_distance_stale_ = true;
    if (world()) world()->object_changed(this);
}

TileCollision TileMapCollision2D::get_cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return TileCollision::NONE;
    return static_cast<TileCollision>(cells_[static_cast<size_t>(y * width_ + x)]);
}

void TileMapCollision2D::set_cell(int x, int y, TileCollision collision) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto& cell = cells_[static_cast<size_t>(y * width_ + x)];
    if (cell == static_cast<uint8_t>(collision)) return;
    cell = static_cast<uint8_t>(collision);
    tile_distance_stale_ = true;
    update_blocked(x, y);
    update_blocked(x - 1, y);
    update_blocked(x + 1, y);
    update_blocked(x, y - 1);
    update_blocked(x, y + 1);
    if (world()) world()->tiles_changed();
    const Vec2 origin = global_position();
    wake_around(Rect2(origin + Vec2(static_cast<real_t>(x), static_cast<real_t>(y)) * cell_size_,
                      cell_size_));
}

Vec2i TileMapCollision2D::world_to_cell(Vec2 world) const {
    const Vec2 local = (world - global_position()) / cell_size_;
    return {static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))};
}

void TileMapCollision2D::build_tile_distance() const {
    // Two sweeps over the eight neighbours give the distance in whole cells for the larger of
    // the two axes; cells off the grid hold no tile.
    tile_distance_.assign(cells_.size(), 255);
    const int w = width_;
    auto at = [&](int x, int y) -> uint8_t& { return tile_distance_[static_cast<size_t>(y * w + x)]; };
    auto relax = [&](int x, int y, int nx, int ny) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= height_) return;
        const int via = at(nx, ny) + 1;
        if (via < at(x, y)) at(x, y) = static_cast<uint8_t>(via);
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < w; ++x) {
            if (cells_[static_cast<size_t>(y * w + x)] != static_cast<uint8_t>(TileCollision::NONE)) {
                at(x, y) = 0;
                continue;
            }
            relax(x, y, x - 1, y);
            relax(x, y, x - 1, y - 1);
            relax(x, y, x, y - 1);
            relax(x, y, x + 1, y - 1);
        }
    }
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, x + 1, y);
            relax(x, y, x + 1, y + 1);
            relax(x, y, x, y + 1);
            relax(x, y, x - 1, y + 1);
        }
    }
    tile_distance_stale_ = false;
}

bool TileMapCollision2D::tile_free_box(const Rect2& box, Rect2& free) const {
    if (width_ <= 0 || height_ <= 0) return false;
    const Vec2 origin = global_position();
    int x0, y0, x1, y1;
    cells_at(origin, box, x0, y0, x1, y1);
    if (x0 > x1 || y0 > y1) return false;
    if (tile_distance_stale_) build_tile_distance();
    const int cx = (x0 + x1) / 2;
    const int cy = (y0 + y1) / 2;
    const int d = tile_distance_[static_cast<size_t>(cy * width_ + cx)];
    // Cells cx - d + 1 ... cx + d - 1 (and the same in y) hold no tile. The box handed back keeps
    // a whole cell off that range's low edges and its high edges' last cell, so that rounding
    // in cells_at can never reach a cell beyond it.
    const Vec2 low = origin + Vec2(static_cast<real_t>(cx - d + 2), static_cast<real_t>(cy - d + 2)) * cell_size_;
    const Vec2 high = origin + Vec2(static_cast<real_t>(cx + d - 1), static_cast<real_t>(cy + d - 1)) * cell_size_;
    if (!(high.x > low.x && high.y > low.y)) return false;
    free = Rect2(low, high - low);
    return free.encloses(box);
}

void TileMapCollision2D::set_collision_enabled(bool enabled) {
    if (collision_enabled_ == enabled) return;
    collision_enabled_ = enabled;
    if (world()) world()->object_changed(this);
}

void TileMapCollision2D::update_blocked(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const TileShape& self = tile_shape(get_cell(x, y));
    uint8_t blocked = self.always_blocked;
    // A face is blocked when the neighbour's opposite face covers all of it.
    auto covered = [&](Face face, int nx, int ny, Face opposite, uint8_t bit) {
        const auto& mine = self.faces[face];
        if (mine[0] > mine[1]) return;
        const auto& theirs = tile_shape(get_cell(nx, ny)).faces[opposite];
        if (theirs[0] <= mine[0] && theirs[1] >= mine[1]) blocked |= bit;
    };
    covered(LEFT, x - 1, y, RIGHT, BLOCKED_LEFT);
    covered(RIGHT, x + 1, y, LEFT, BLOCKED_RIGHT);
    covered(TOP, x, y - 1, BOTTOM, BLOCKED_UP);
    covered(BOTTOM, x, y + 1, TOP, BLOCKED_DOWN);
    blocked_[static_cast<size_t>(y * width_ + x)] = blocked;
}

void TileMapCollision2D::fill_tile(int x, int y, TileCollision kind, Vec2 origin, TileProxy& out) const {
    const TileShape& shape = tile_shape(kind);
    const Vec2 corner = origin + Vec2(static_cast<real_t>(x), static_cast<real_t>(y)) * cell_size_;
    ConvexProxy& p = out.proxy;
    p.count = shape.count;
    p.radius = 0;
    for (int i = 0; i < shape.count; ++i) {
        p.points[static_cast<size_t>(i)] = corner + shape.points[static_cast<size_t>(i)] * cell_size_;
    }
    p.blocked = blocked_[static_cast<size_t>(y * width_ + x)];
    // proxy_box's answer, without its tests where the kind tells: full and one-way tiles have
    // straight sides with the first point the smallest and the third (or second) the largest,
    // and triangles are never boxes.
    if (kind == TileCollision::SOLID || kind == TileCollision::ONE_WAY) {
        const Vec2 lo = p.points[0];
        const Vec2 hi = p.points[kind == TileCollision::SOLID ? 2 : 1];
        out.box = {true, Rect2(lo, hi - lo)};
    } else if (shape.count == 3) {
        out.box = {};
    } else {
        out.box = proxy_box(p);
    }
}

void TileMapCollision2D::wake_around(const Rect2& box) {
    if (world()) world()->wake_bodies_near(box.grow(2));
}

}  // namespace engine
