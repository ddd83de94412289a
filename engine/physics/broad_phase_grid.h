#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/math/rect2.h"

namespace engine {

// A uniform grid of hashed cells holding the bounding boxes of collision objects, so that a
// query visits only the objects near a box. Ids are small non-negative integers (the world's
// slots). Cell lists keep their capacity, so a warm grid does not allocate.
class BroadPhaseGrid {
public:
    // `cell_size` in pixels; `bucket_count` hashed cell lists (rounded up to a power of two).
    explicit BroadPhaseGrid(real_t cell_size = 64, int bucket_count = 1024);

    // Adds or moves `id` to `box`; `layers` are the object's collision layers.
    void update(int id, const Rect2& box, uint32_t layers = 0xFFFFFFFFu);
    // Inline: every move of an object on no layer calls it.
    void remove(int id) {
        if (contains(id)) unlink(id);
    }
    bool contains(int id) const {
        return id >= 0 && static_cast<size_t>(id) < items_.size() && items_[static_cast<size_t>(id)].present;
    }

    // Calls `fn(id)` once for every id whose box touches `box` (borders included) and whose
    // layers meet `mask`, in ascending id order.
    template <class F>
    void query(const Rect2& box, uint32_t mask, F&& fn) {
        collect(box, mask);
        for (int id : results_) fn(id);
    }

    // Calls `fn(id)` for every id query() would visit, in no particular order and possibly more
    // than once: for callers that only mark what they find.
    template <class F>
    void visit_unordered(const Rect2& box, uint32_t mask, F&& fn) const {
        const Item* const items = items_.data();
        walk_unordered(box, [&](int id) {
            if ((items[id].layers & mask) != 0 && items[id].box.intersects(box, true)) fn(id);
        });
    }
    // As visit_unordered(), for every id whose box touches `box` whatever its layers, also
    // ids on no layer at all (areas that only look, which changes near them must still reach).
    template <class F>
    void visit_any_layers_unordered(const Rect2& box, F&& fn) const {
        const Item* const items = items_.data();
        walk_unordered(box, [&](int id) {
            if (items[id].box.intersects(box, true)) fn(id);
        });
    }

private:
    // Calls `take(id)` for every id stored in the cells `box` covers (and every big one).
    template <class F>
    void walk_unordered(const Rect2& box, F&& take) const {
        for (int id : big_) take(id);
        int x0, y0, x1, y1;
        cell_range(box, x0, y0, x1, y1);
        const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
        if (cells > static_cast<int64_t>(buckets_.size())) {
            for (size_t id = 0; id < items_.size(); ++id) {
                if (items_[id].present && !items_[id].big) take(static_cast<int>(id));
            }
            return;
        }
        for (int cy = y0; cy <= y1; ++cy) {
            for (int cx = x0; cx <= x1; ++cx) {
                for (const Slot& slot : buckets_[bucket_of(cx, cy)]) take(slot.id);
            }
        }
    }

    // An id in a cell list, with its item's layers, so that a query passes over the ids of
    // other layers without looking their items up.
    struct Slot {
        int id;
        uint32_t layers;
    };

    struct Item {
        Rect2 box;
        uint32_t layers = 0;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool present = false;
        bool big = false;
    };

    // Multipliers of the cell hash.
    static constexpr uint32_t CELL_HASH_X = 73856093u;
    static constexpr uint32_t CELL_HASH_Y = 19349663u;

    void cell_range(const Rect2& box, int& x0, int& y0, int& x1, int& y1) const {
        const real_t inverse = inverse_cell_size_;
        auto cell = [inverse](real_t v) {
            const real_t c = std::clamp(v * inverse, real_t(-1e8), real_t(1e8));
            // Floor without a library call: truncate, then step down for negative fractions.
            int i = static_cast<int>(c);
            if (c < static_cast<real_t>(i)) --i;
            return i;
        };
        x0 = cell(box.position.x);
        y0 = cell(box.position.y);
        x1 = cell(box.position.x + box.size.x);
        y1 = cell(box.position.y + box.size.y);
    }
    size_t bucket_of(int cx, int cy) const {
        const uint32_t h = static_cast<uint32_t>(cx) * CELL_HASH_X ^ static_cast<uint32_t>(cy) * CELL_HASH_Y;
        return h & (buckets_.size() - 1);
    }
    void unlink(int id);
    void link(int id);
    // Copies an item's layers into its cell lists (it changed layers, not cells).
    void relabel(int id);
    void collect(const Rect2& box, uint32_t mask);

    real_t inverse_cell_size_;
    std::vector<std::vector<Slot>> buckets_;
    std::vector<Item> items_;
    std::vector<int> big_;
    std::vector<uint32_t> stamp_;
    uint32_t query_stamp_ = 0;
    std::vector<int> results_;
};

}  // namespace engine
