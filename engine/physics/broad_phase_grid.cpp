#include "engine/physics/broad_phase_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

// Objects spanning more cells than this are kept in one list that every query visits.
constexpr int MAX_CELLS_PER_ITEM = 64;

// Ids each cell list has room for when the grid is made.
constexpr size_t INITIAL_BUCKET_CAPACITY = 4;


}  // namespace

BroadPhaseGrid::BroadPhaseGrid(real_t cell_size, int bucket_count)
    : inverse_cell_size_(1 / cell_size),
      // A power of two, so that a cell's list is found with a mask instead of a division.
      buckets_(std::bit_ceil(static_cast<size_t>(std::max(1, bucket_count)))) {
    // Room for a few ids in every cell list up front, so that filling a new level's grid at its
    // first step does not allocate list by list.
    for (auto& list : buckets_) list.reserve(INITIAL_BUCKET_CAPACITY);
}

void BroadPhaseGrid::unlink(int id) {
    Item& item = items_[static_cast<size_t>(id)];
    if (!item.present) return;
    if (item.big) {
        big_.erase(std::find(big_.begin(), big_.end(), id));
    } else {
        for (int cy = item.y0; cy <= item.y1; ++cy) {
            for (int cx = item.x0; cx <= item.x1; ++cx) {
                auto& list = buckets_[bucket_of(cx, cy)];
                auto it = std::find_if(list.begin(), list.end(), [id](const Slot& slot) { return slot.id == id; });
                if (it != list.end()) {
                    *it = list.back();
                    list.pop_back();
                }
            }
        }
    }
    item.present = false;
}

void BroadPhaseGrid::link(int id) {
    Item& item = items_[static_cast<size_t>(id)];
    const int64_t cells = (int64_t{item.x1} - item.x0 + 1) * (int64_t{item.y1} - item.y0 + 1);
    item.big = cells > MAX_CELLS_PER_ITEM;
    if (item.big) {
        big_.push_back(id);
    } else {
        for (int cy = item.y0; cy <= item.y1; ++cy) {
            for (int cx = item.x0; cx <= item.x1; ++cx) {
                auto& list = buckets_[bucket_of(cx, cy)];
                // Hash collisions can map two cells of one item to the same list.
                if (std::none_of(list.begin(), list.end(), [id](const Slot& slot) { return slot.id == id; })) {
                    list.push_back({id, item.layers});
                }
            }
        }
    }
    item.present = true;
}

void BroadPhaseGrid::relabel(int id) {
    const Item& item = items_[static_cast<size_t>(id)];
    for (int cy = item.y0; cy <= item.y1; ++cy) {
        for (int cx = item.x0; cx <= item.x1; ++cx) {
            for (Slot& slot : buckets_[bucket_of(cx, cy)]) {
                if (slot.id == id) slot.layers = item.layers;
            }
        }
    }
}

void BroadPhaseGrid::update(int id, const Rect2& box, uint32_t layers) {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= items_.size()) {
        items_.resize(static_cast<size_t>(id) + 1);
        stamp_.resize(items_.size(), 0);
    }
    Item& item = items_[static_cast<size_t>(id)];
    int x0, y0, x1, y1;
    cell_range(box, x0, y0, x1, y1);
    if (item.present && x0 == item.x0 && y0 == item.y0 && x1 == item.x1 && y1 == item.y1) {
        item.box = box;
        if (item.layers != layers) {
            item.layers = layers;
            if (!item.big) relabel(id);
        }
        return;
    }
    item.layers = layers;
    unlink(id);
    item.box = box;
    item.x0 = x0;
    item.y0 = y0;
    item.x1 = x1;
    item.y1 = y1;
    link(id);
}

void BroadPhaseGrid::collect(const Rect2& box, uint32_t mask) {
    results_.clear();
    const Item* const items = items_.data();
    auto take = [&](int id) {
        const Item& item = items[id];
        if ((item.layers & mask) != 0 && item.box.intersects(box, true)) results_.push_back(id);
    };
    int x0, y0, x1, y1;
    cell_range(box, x0, y0, x1, y1);
    if (x0 == x1 && y0 == y1) {
        // One cell: its list holds an id at most once and no big item, so nothing repeats.
        for (int id : big_) take(id);
        for (const Slot& slot : buckets_[bucket_of(x0, y0)]) {
            if ((slot.layers & mask) != 0 && items[slot.id].box.intersects(box, true)) results_.push_back(slot.id);
        }
    } else {
        if (++query_stamp_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            query_stamp_ = 1;
        }
        // Locals, so that appending a result does not make the compiler reload them.
        uint32_t* const stamps = stamp_.data();
        const uint32_t query_stamp = query_stamp_;
        auto consider = [&](int id) {
            if ((items[id].layers & mask) == 0) return;
            uint32_t& stamp = stamps[id];
            if (stamp == query_stamp) return;
            stamp = query_stamp;
            take(id);
        };
        for (int id : big_) consider(id);
        const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
        if (cells > static_cast<int64_t>(buckets_.size())) {
            // A huge query box: scanning every item is cheaper than walking its cells.
            for (size_t id = 0; id < items_.size(); ++id) {
                if (items_[id].present) consider(static_cast<int>(id));
            }
        } else {
            // The cell hash of bucket_of, stepped along a row instead of multiplied out per cell.
            const std::vector<Slot>* const buckets = buckets_.data();
            const uint32_t bucket_mask = static_cast<uint32_t>(buckets_.size() - 1);
            const uint32_t row_start = static_cast<uint32_t>(x0) * CELL_HASH_X;
            for (int cy = y0; cy <= y1; ++cy) {
                const uint32_t hy = static_cast<uint32_t>(cy) * CELL_HASH_Y;
                uint32_t hx = row_start;
                for (int cx = x0; cx <= x1; ++cx, hx += CELL_HASH_X) {
                    for (const Slot& slot : buckets[(hx ^ hy) & bucket_mask]) {
                        if ((slot.layers & mask) != 0) consider(slot.id);
                    }
                }
            }
        }
    }
    // Results of a single cell, the common case, often come out in order already.
    if (results_.size() > 1 && !std::is_sorted(results_.begin(), results_.end())) {
        std::sort(results_.begin(), results_.end());
    }
}

}  // namespace engine
