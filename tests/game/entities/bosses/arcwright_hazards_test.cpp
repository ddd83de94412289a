// Arcwright's electric hazards: the lightning strip's row, arming and lifetime; the big spark's
// one aim at the top of its rise and its single hit; the thunderbolt laying its strip on the road;
// the live wires switched on and off.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_thunderbolt.h"
#include "game/entities/bosses/level_5/arcwright/electrified_wires.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/hazard_probe.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Adds a search of the live scene tree to the hazard fixture, so a test can check for hazards that
// the code under test spawns itself and hands no pointer to.
class ArcwrightHazardsTest : public HazardFixture {
protected:
    template <class Kind>
    int count_in_tree() const {
        int found = 0;
        // The null pointer carries only the type: it lets count deduce Kind and is never
        // dereferenced.
        count(tree->root(), found, static_cast<Kind*>(nullptr));
        return found;
    }
    template <class Kind>
    static void count(engine::Node* node, int& found, Kind* tag) {
        // The root itself is tested too, and a class derived from Kind counts as a match.
        if (dynamic_cast<Kind*>(node)) ++found;
        for (engine::Node* child : node->get_children()) count(child, found, tag);
    }
};

TEST_F(ArcwrightHazardsTest, TheStripLaysOneTileEveryTileWidthAcrossItsWidthAndItsHazardAsWide) {
    // Tiles are 32 px wide and their number is rounded up: 100 / 32 gives 4. The first tile's
    // centre sits half a tile in from the left edge, so width 100 gives -50 + 16 = -34. The fourth
    // then reaches to 78, past the edge at 50, while the hazard shape keeps the exact width of
    // 100.
    struct Case {
        double width;
        int tiles;
        float first_x;
    };
    for (const Case& c : {Case{256, 8, -112}, Case{100, 4, -34}, Case{32, 1, 0}}) {
        auto* strip = place<ArcwrightLightning>(ArcwrightLightning::SCENE_PATH, {128, 200},
                                                [&](ArcwrightLightning& s) { s.width = c.width; });
        EXPECT_EQ(strip->tile_count(), c.tiles) << c.width;
        EXPECT_FLOAT_EQ(strip->tile_template->position().x, c.first_x) << c.width;
        EXPECT_FLOAT_EQ(strip->hazard_shape->shape().size().x, static_cast<float>(c.width));
        int sprites = 0;
        for (engine::Node* child : strip->get_children()) sprites += dynamic_cast<engine::AnimatedSprite2D*>(child) ? 1 : 0;
        EXPECT_EQ(sprites, c.tiles);
        // queue_free is deferred, so a frame has to run before the next width's strip is placed on
        // the same spot.
        strip->queue_free();
        run_frames(1);
    }
}

// Shocks every 0.3 s once armed at 0.4 s; a hero already inside when it arms is shocked at once;
// a strip gone before its delay never hurts.
TEST_F(ArcwrightHazardsTest, TheStripHurtsOnlyAfterItsDelayAndUntilItsLifetime) {
    struct Case {
        const char* name;
        double lifetime;
        double enter_sec;
        size_t hits;
    };
    // With shocks 0.3 s apart from 0.4 s on, a probe inside from the start is hit at about 0.4,
    // 0.7, 1.0 and 1.3 s; the next, at 1.6 s, falls after the lifetime of 1.5 s. Entering at 1.0 s
    // leaves room for two, at about 1.0 and 1.3 s.
    for (const Case& c : {Case{"inside from 0 s", 1.5, 0.0, 4}, Case{"inside from 1.0 s", 1.5, 1.0, 2},
                          Case{"a lifetime of 0.3 s", 0.3, 0.0, 0}}) {
        // The probe starts 272 px from the strip's centre, so its move to x 140 is what counts as
        // entering.
        HazardProbe* probe = probe_at({400, 200});
        auto* strip = place<ArcwrightLightning>(ArcwrightLightning::SCENE_PATH, {128, 200},
                                                [&](ArcwrightLightning& s) { s.lifetime = c.lifetime; });
        // The strip frees itself during the run, so its raw pointer may dangle afterwards; only
        // the weak reference can be asked whether it is still there.
        engine::WeakRef<ArcwrightLightning> alive(strip);
        run_seconds(c.enter_sec);
        probe->set_position({140, 200});
        if (c.enter_sec == 0) {
            run_seconds(0.35);
            EXPECT_TRUE(probe->hits.empty()) << c.name << ": harmless for its first 0.4 s";
        }
        run_seconds(2.0);
        ASSERT_EQ(probe->hits.size(), c.hits) << c.name;
        for (const HazardProbe::Hit& hit : probe->hits) {
            EXPECT_EQ(hit.source, ArcwrightLightning::SOURCE);
            // The y axis points down, so -1 is up. The probe stands 12 px right of the strip's
            // centre, yet the push has no sideways part.
            EXPECT_EQ(hit.direction, Vec2(0, -1)) << "knocked straight up";
            EXPECT_EQ(hit.knockback, 140);
            EXPECT_EQ(hit.damage, 4);
        }
        EXPECT_FALSE(alive.get()) << c.name << ": freed at its lifetime";
        // A probe left behind would still stand in the strip of the next case.
        probe->queue_free();
        run_frames(1);
    }
}

TEST_F(ArcwrightHazardsTest, TheBigSparkAimsOnceAtTheTopOfItsRiseAndStrikesTheGroundLine) {
    spawn({180, 100});
    ASSERT_TRUE(ServiceLocator::instance());
    // The spark finds its target through the service locator, so the hero has to be registered
    // there before it reaches the top of its rise.
    ServiceLocator::instance()->PlayerInstance = hero;
    auto* spark = place<ArcwrightBigSpark>(ArcwrightBigSpark::SCENE_PATH, {60, 150},
                                           [](ArcwrightBigSpark& s) { s.ground_y = 170; });
    engine::WeakRef<ArcwrightBigSpark> alive(spark);
    run_seconds(0.3);
    EXPECT_FLOAT_EQ(spark->global_position().x, 60) << "rising straight up";
    EXPECT_LT(spark->global_position().y, 100);
    ASSERT_TRUE(run_until([&] { return spark->is_falling(); }, 60));
    EXPECT_NEAR(spark->global_position().x, hero->global_position().x, 0.5) << "jumped to the hero's x";
    const float aimed_x = spark->global_position().x;
    // The hero is now about 150 px from the aimed column: a spark that followed him would show it
    // within five frames, and one that keeps its column can only end on the ground line, not on
    // him.
    hero->set_global_position({30, 100});
    run_frames(5);
    EXPECT_FLOAT_EQ(spark->global_position().x, aimed_x) << "it does not follow him while it falls";
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 120)) << "gone on the ground line";
}

TEST_F(ArcwrightHazardsTest, TheBigSparkHurtsTheHeroItFallsOnOnceAndGoes) {
    // No hero to aim at: it falls back where it rose, onto the probe.
    HazardProbe* probe = probe_at({60, 140});
    auto* spark = place<ArcwrightBigSpark>(ArcwrightBigSpark::SCENE_PATH, {60, 100});
    engine::WeakRef<ArcwrightBigSpark> alive(spark);
    // Parked far below while the spark rises, the probe can't be hit early. Once the fall begins
    // it is put at y 90, in the column the spark comes down through.
    probe->set_position({60, 300});
    ASSERT_TRUE(run_until([&] { return spark->is_falling(); }, 60));
    probe->set_position({60, 90});
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 120));
    ASSERT_EQ(probe->hits.size(), 1u);
    EXPECT_EQ(probe->hits[0].source, ArcwrightBigSpark::SOURCE);
    EXPECT_EQ(probe->hits[0].knockback, 160);
    run_seconds(0.5);
    EXPECT_EQ(probe->hits.size(), 1u);
}

TEST_F(ArcwrightHazardsTest, TheThunderboltFallsToTheRoadAndLaysItsStripOnTheRoadsCentre) {
    // The bolt falls at x 40 but the strip is due at x 150, so a strip laid under the bolt would
    // fail the position check.
    auto* bolt = place<ArcwrightThunderbolt>(ArcwrightThunderbolt::SCENE_PATH, {40, 60}, [](ArcwrightThunderbolt& b) {
        b.ground_y = 200;
        b.lightning_center_x = 150;
        b.lightning.lifetime = 2.5;
        b.lightning.width = 96;
    });
    engine::WeakRef<ArcwrightThunderbolt> alive(bolt);
    int struck = 0;
    bolt->struck.connect([&struck] { ++struck; });
    run_frames(5);
    EXPECT_EQ(count_in_tree<ArcwrightLightning>(), 0) << "still falling";
    ASSERT_TRUE(run_until([&] { return !alive.get(); }, 60));
    EXPECT_EQ(struck, 1);
    ArcwrightLightning* strip = nullptr;
    for (engine::Node* child : tree->root()->get_children()) {
        if (auto* found = dynamic_cast<ArcwrightLightning*>(child)) strip = found;
    }
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->position(), Vec2(150, 192)) << "the road's centre, 8 px above the road";
    EXPECT_EQ(strip->lifetime, 2.5);
    // The width of 96 handed over through the bolt gives 96 / 32 = 3 tiles.
    EXPECT_EQ(strip->tile_count(), 3);
}

TEST_F(ArcwrightHazardsTest, TheWiresShockEveryCooldownWhileOnAndStopAtOnceWhenOff) {
    HazardProbe* probe = probe_at({100, 100});
    auto* wires = place<ElectrifiedWires>(ElectrifiedWires::SCENE_PATH, {90, 100});
    // The 64 px shape spans x 58 to 122, so the probe at x 100 is inside from the start, 10 px
    // right of the origin; that offset is why the push has a positive x.
    wires->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({64, 8}));
    run_seconds(0.5);
    EXPECT_TRUE(probe->hits.empty()) << "off when built";
    wires->set_active(true);
    run_seconds(1.0);
    // Shocks at about 0, 0.3, 0.6 and 0.9 s make four within the second.
    EXPECT_EQ(probe->hits.size(), 4u) << "at once, then every 0.3 s";
    EXPECT_EQ(probe->hits.front().source, ElectrifiedWires::SOURCE);
    EXPECT_GT(probe->hits.front().direction.x, 0) << "away from the zone's origin";
    wires->set_active(false);
    const size_t at_off = probe->hits.size();
    run_seconds(1.0);
    EXPECT_EQ(probe->hits.size(), at_off);
    wires->set_active(true);
    // Three frames are far shorter than the 0.3 s cooldown, so exactly one shock fits in.
    run_frames(3);
    EXPECT_EQ(probe->hits.size(), at_off + 1) << "switched on again with the hero inside: a shock with no cooldown left";
}

}  // namespace
}  // namespace game::testing
