// The room's cable and the sparks that run along it: the sagging cable's points and piece count,
// and a spark's random pause, run time and path.
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/animated_sprite_2d.h"
#include "engine/render/line_2d.h"
#include "game/entities/bosses/level_5/arcwright/power_wire.h"
#include "game/entities/bosses/level_5/arcwright/wire_spark.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Builds a cable or a spark by hand, adds it to the fixture's tree and reads back its shape or
// timing. Markers and references are set while the unique_ptr still holds the object, because the
// cable's points are expected as soon as add_child returns; after that the tree owns it and the
// test keeps a raw pointer.
class PowerWireTest : public PlayerFixture {
protected:
    engine::Node2D* marker(engine::Node* parent, Vec2 at) {
        auto* point = parent->create_child<engine::Node2D>("Point");
        point->set_position(at);
        return point;
    }
};

TEST_F(PowerWireTest, TheCableHangsFromItsMarkersAndSagsAtTheMiddleInAtLeastTwoPieces) {
    auto made = std::make_unique<PowerWire>();
    made->set_position({20, 50});
    made->start_point = marker(tree->root(), {20, 50});
    made->end_point = marker(tree->root(), {120, 70});
    PowerWire* wire = tree->root()->add_child(std::move(made));
    ASSERT_EQ(wire->points().size(), 25u) << "24 pieces";
    // Points are relative to the cable, which stands on its start marker: (20, 50) becomes (0, 0)
    // and (120, 70) becomes (100, 20).
    EXPECT_EQ(wire->points().front(), Vec2(0, 0));
    EXPECT_EQ(wire->points().back(), Vec2(100, 20));
    EXPECT_NEAR(wire->points()[12].y, 10 + 4, 1e-4) << "4 px below the straight line at the middle";
    EXPECT_EQ(wire->line->points(), wire->points());
    // Both counts end up as two pieces, so three points, since a single piece has no middle point
    // to sag. The cable keeps two pieces after the loop, which makes index 1 below its middle.
    for (int segments : {0, 1}) {
        wire->set_segments(segments);
        EXPECT_EQ(wire->points().size(), 3u) << segments;
    }
    wire->set_sag(10);
    EXPECT_NEAR(wire->points()[1].y, 10 + 10, 1e-4);
}

TEST_F(PowerWireTest, ACableWithoutBothMarkersDrawsNothing) {
    auto made = std::make_unique<PowerWire>();
    made->start_point = marker(tree->root(), {20, 50});
    PowerWire* wire = tree->root()->add_child(std::move(made));
    EXPECT_TRUE(wire->points().empty());
    EXPECT_TRUE(wire->line->points().empty());
}

TEST_F(PowerWireTest, ASparkSwitchedOnWaitsTwoAndAHalfToFiveSecondsThenRunsThePathInSixTenths) {
    auto made = std::make_unique<WireSpark>();
    auto* path = made->create_child<engine::Node>("Points");
    marker(path, {0, 0});
    marker(path, {60, 0});
    marker(path, {60, 30});
    made->points_root = path;
    WireSpark* spark = tree->root()->add_child(std::move(made));
    EXPECT_FALSE(spark->visible()) << "off when built";
    for (int round = 0; round < 5; ++round) {
        spark->set_active(true);
        EXPECT_GE(spark->pause_left(), 2.5);
        EXPECT_LE(spark->pause_left(), 5.0);
        EXPECT_FALSE(spark->sprite->visible());
    }
    // Six seconds of frames outlast the longest pause of 5 s, so no draw can make this wait run
    // out.
    ASSERT_TRUE(run_until([&] { return spark->is_running(); }, 6 * 60));
    EXPECT_TRUE(spark->sprite->visible());
    run_seconds(0.3);
    // Half way along 90 px: 45 px, on the first 60 px segment.
    EXPECT_NEAR(spark->sprite->global_position().x, 45, 2.0);
    EXPECT_NEAR(spark->sprite->global_position().y, 0, 1e-4);
    // Now 0.5 s of 0.6 have passed, 75 px of 90: the first segment's 60 px are used up and about
    // 15 px of the second are done.
    run_seconds(0.2);
    EXPECT_NEAR(spark->sprite->global_position().x, 60, 1e-4) << "on the second segment";
    EXPECT_GT(spark->sprite->global_position().y, 0);
    run_seconds(0.15);
    EXPECT_FALSE(spark->is_running()) << "done after 0.6 s";
    EXPECT_FALSE(spark->sprite->visible());
    spark->set_active(false);
    EXPECT_FALSE(spark->visible());
}

}  // namespace
}  // namespace game::testing
