#pragma once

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
    void remove(int id);
    bool contains(int id) const;

    // Calls `fn(id)` once for every id whose box touches `box` (borders included) and whose
    // layers meet `mask`, in ascending id order.
    template <class F>
    void query(const Rect2& box, uint32_t mask, F&& fn) {
        collect(box, mask);
        for (int id : results_) fn(id);
    }

private:
    struct Item {
        Rect2 box;
        uint32_t layers = 0;
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool present = false;
        bool big = false;
    };

    void cell_range(const Rect2& box, int& x0, int& y0, int& x1, int& y1) const;
    size_t bucket_of(int cx, int cy) const;
    void unlink(int id);
    void link(int id);
    void collect(const Rect2& box, uint32_t mask);

    real_t inverse_cell_size_;
    std::vector<std::vector<int>> buckets_;
    std::vector<Item> items_;
    std::vector<int> big_;
    std::vector<uint32_t> stamp_;
    uint32_t query_stamp_ = 0;
    std::vector<int> results_;
};

}  // namespace engine
