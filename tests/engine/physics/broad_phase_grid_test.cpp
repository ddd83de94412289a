#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/random_number_generator.h"
#include "engine/physics/broad_phase_grid.h"

namespace engine::test {
namespace {

struct Entry {
    Rect2 box;
    uint32_t layers = 0;
    bool present = false;
};

// Every query must give exactly the ids a scan of all boxes gives, once each and ascending,
// whatever the mix of moves, removals, layers changed in place, hash collisions (few buckets),
// big items, boxes on cell borders or at negative coordinates, and query sizes from a point to
// the whole world; the unordered walk visits the same set.
TEST(BroadPhaseGridTest, QueriesMatchAScanOfAllBoxes) {
    for (const int buckets : {1, 8, 1024}) {
        SCOPED_TRACE(buckets);
        BroadPhaseGrid grid(16, buckets);
        RandomNumberGenerator rng(99);
        std::vector<Entry> entries(60);
        auto random_box = [&](real_t max_size) {
            // Whole-cell positions now and then, so that borders are hit exactly.
            const bool on_border = rng.randi_range(0, 3) == 0;
            auto coordinate = [&] {
                const auto v = static_cast<real_t>(rng.randf_range(-200, 200));
                return on_border ? static_cast<real_t>(static_cast<int>(v / 16) * 16) : v;
            };
            const Vec2 position{coordinate(), coordinate()};
            const Vec2 size{static_cast<real_t>(rng.randf_range(0, max_size)),
                            static_cast<real_t>(rng.randf_range(0, max_size))};
            return Rect2(position, on_border ? Vec2{0, 0} : size);
        };
        for (int round = 0; round < 400; ++round) {
            const auto id = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(entries.size()) - 1));
            Entry& e = entries[id];
            if (e.present && rng.randi_range(0, 4) == 0) {
                grid.remove(static_cast<int>(id));
                e.present = false;
            } else if (e.present && rng.randi_range(0, 5) == 0) {
                // Other layers in the same place.
                e.layers = 1u << rng.randi_range(0, 2);
                grid.update(static_cast<int>(id), e.box, e.layers);
            } else {
                // Mostly small items, some spanning far more cells than a cell list takes.
                e.box = random_box(rng.randi_range(0, 9) == 0 ? 300 : 20);
                e.layers = 1u << rng.randi_range(0, 2);
                e.present = true;
                grid.update(static_cast<int>(id), e.box, e.layers);
            }
            for (const real_t query_size : {real_t(0), real_t(8), real_t(60), real_t(2000)}) {
                const Rect2 box = random_box(query_size);
                const auto mask = static_cast<uint32_t>(rng.randi_range(1, 7));
                std::vector<int> expected;
                for (size_t i = 0; i < entries.size(); ++i) {
                    const Entry& c = entries[i];
                    if (c.present && (c.layers & mask) != 0 && c.box.intersects(box, true)) {
                        expected.push_back(static_cast<int>(i));
                    }
                }
                std::vector<int> found;
                grid.query(box, mask, [&](int i) { found.push_back(i); });
                ASSERT_EQ(found, expected) << "round " << round << " query size " << query_size;
                // The unordered walk finds the same ids, in any order and maybe more than once.
                std::vector<int> visited;
                grid.visit_unordered(box, mask, [&](int i) { visited.push_back(i); });
                std::sort(visited.begin(), visited.end());
                visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
                ASSERT_EQ(visited, expected) << "unordered, round " << round << " query size " << query_size;
            }
        }
    }
}

}  // namespace
}  // namespace engine::test
