#include <gtest/gtest.h>

#include "engine/physics/collision_solver.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// The box record a tile walk hands out is worked out from the tile's kind instead of tested
// point by point: it must be exactly proxy_box(proxy) for every kind, at awkward origins and
// cell sizes (rounding) and far from the origin, or box tests and slope tests would mix up.
TEST(TileMapCollisionTest, TileBoxRecordsMatchProxyBox) {
    struct Case {
        Vec2 origin;
        Vec2 cell_size;
    };
    const Case cases[] = {
        {{0, 0}, {8, 8}},
        {{-13.3f, 7.1f}, {8, 8}},
        {{0.1f, -0.3f}, {7.7f, 3.3f}},
        {{3.0e7f, -2.5e7f}, {8, 8}},
        // Half a cell is below the rounding step here: the shallow slopes' points fall on a box.
        {{-1.3e8f, 1.0e8f}, {8, 8}},
    };
    constexpr TileCollision KINDS[] = {
        TileCollision::SOLID,
        TileCollision::ONE_WAY,
        TileCollision::SLOPE_45_UP_RIGHT,
        TileCollision::SLOPE_45_UP_LEFT,
        TileCollision::SLOPE_22_UP_RIGHT_LOW,
        TileCollision::SLOPE_22_UP_RIGHT_HIGH,
        TileCollision::SLOPE_22_UP_LEFT_LOW,
        TileCollision::SLOPE_22_UP_LEFT_HIGH,
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << "," << c.origin.y << " cell "
                                        << c.cell_size.x << "x" << c.cell_size.y);
        TileMapCollision2D map;
        map.set_position(c.origin);
        map.resize(9, 3, c.cell_size);
        for (int i = 0; i < 8; ++i) map.set_cell(i, 1, KINDS[i]);
        int seen = 0;
        map.for_each_tile(Rect2(c.origin, c.cell_size * Vec2(9, 3)),
                          [&](const ConvexProxy& proxy, const ProxyBox& box, int cell, bool one_way) {
            SCOPED_TRACE(cell);
            const ProxyBox expected = proxy_box(proxy);
            EXPECT_EQ(box.is_box, expected.is_box);
            if (expected.is_box) {
                EXPECT_EQ(box.box.position, expected.box.position);
                EXPECT_EQ(box.box.size, expected.box.size);
            }
            EXPECT_EQ(one_way, map.get_cell(cell % 9, cell / 9) == TileCollision::ONE_WAY);
            ++seen;
        });
        EXPECT_EQ(seen, 8);
    }
}

// A map filled before it enters the tree (as a level's layers are) has its tile distances when
// it arrives, so the first step that asks for a free box builds nothing; a cell changed later
// makes the next question build them again, and the answers follow the new cell.
TEST_F(PhysicsFixture, FilledMapKnowsItsTileDistancesWhenItEntersTheTree) {
    auto filled = std::make_unique<TileMapCollision2D>("Tiles");
    filled->resize(40, 6, {8, 8});
    for (int x = 0; x < 40; ++x) filled->set_cell(x, 5, TileCollision::SOLID);
    EXPECT_FALSE(filled->has_tile_distances());
    TileMapCollision2D* map = tree.root()->add_child(std::move(filled));
    EXPECT_TRUE(map->has_tile_distances()) << "built while the level loads";
    const Rect2 box({160, 8}, {4, 4});
    Rect2 free;
    ASSERT_TRUE(map->tile_free_box(box, free));
    EXPECT_TRUE(free.encloses(box));
    EXPECT_LE(free.end().y, 40.0f) << "clear of the floor";
    map->set_cell(20, 1, TileCollision::SOLID);
    EXPECT_FALSE(map->has_tile_distances());
    EXPECT_FALSE(map->tile_free_box(box, free)) << "a tile next to the box";
    EXPECT_TRUE(map->has_tile_distances());
    map->set_cell(20, 1, TileCollision::NONE);
    EXPECT_TRUE(map->tile_free_box(box, free));
}

}  // namespace
}  // namespace engine::test
