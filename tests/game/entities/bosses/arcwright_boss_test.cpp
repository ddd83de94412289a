// Arcwright's body in a bare room of poles, road and wire, driven by hits given straight to his
// damage entry: the shielded stage 1 with its attack choice, the transformers falling at any
// moment of it, the stage-2 hop cycle and a death in mid-hop.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_big_spark.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_boss.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_lightning.h"
#include "game/entities/bosses/level_5/arcwright/arcwright_thunderbolt.h"
#include "game/entities/state_machine/base_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Attack = ArcwrightBoss::Attack;
using Stage = ArcwrightBoss::Stage;

// Steps Arcwright through simulated frames in a room of three marker points and compares his
// place, stage, hit points and launched attacks with exact expectations. The tests drive him
// through start_battle, on_generators_down and take_damage, and two of them force his idle state
// to fix where he starts from. Signal connections made with the room fill the shared attack list
// and death count, which start afresh whenever a room is built. Landings are not signalled, so
// they are found by watching is_hopping change between frames.
constexpr Vec2 LEFT_POLE{40, 110};
// The right pole stands 20 px lower than the left one, so the wire slopes and a walk at constant
// height would fail the wire check.
constexpr Vec2 RIGHT_POLE{216, 130};
constexpr Vec2 ROAD{128, 200};

class ArcwrightBossTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Seeded before the room is built, so draws from the tree's generator repeat from run to
        // run.
        tree->rng().set_seed(45);
        build_room();
    }
    // A room of two poles and a road with a fresh Arcwright in it.
    void build_room() {
        // A test may build several rooms, and records of an earlier boss must not count for the
        // next.
        attacks.clear();
        deaths = 0;
        room = tree->root()->create_child<engine::Node2D>("Room");
        auto made = std::make_unique<ArcwrightBoss>();
        // The points are set while he is still outside the tree, so they are in place when
        // add_child brings him in.
        made->left_point = marker("LeftPoint", LEFT_POLE);
        made->right_point = marker("RightPoint", RIGHT_POLE);
        made->road_point = marker("RoadPoint", ROAD);
        // The room owns the boss from here on; the member is a plain pointer that dangles once the
        // room or the boss is freed.
        boss = room->add_child(std::move(made));
        boss->boss_dead.connect([this] { ++deaths; });
        // An attack is noted when its state reports that it is done, so the list holds them in
        // order of completion.
        boss->big_spark_state->change_state_done.connect([this] { attacks.push_back(Attack::BIG_SPARK); });
        boss->thunderbolt_state->change_state_done.connect([this] { attacks.push_back(Attack::THUNDERBOLT); });
    }
    // The room is never moved from the origin, so a marker's local position is also its global
    // one.
    engine::Node2D* marker(const char* name, Vec2 at) {
        auto* point = room->create_child<engine::Node2D>(name);
        point->set_position(at);
        return point;
    }
    void start_fight() {
        boss->set_appear_side(true);
        boss->start_battle();
        // One frame lets the start take effect before a test reads his state.
        run_frames(1);
    }
    template <class Kind>
    int live() const {
        // The search starts at the tree's root because launched attacks are not children of the
        // room.
        int found = 0;
        count<Kind>(tree->root(), found);
        return found;
    }
    template <class Kind>
    static void count(engine::Node* node, int& found) {
        // A node queued for deletion stays in the tree until it is freed, and would otherwise
        // still be counted.
        if (auto* item = dynamic_cast<Kind*>(node); item && !item->is_queued_for_deletion()) ++found;
        for (engine::Node* child : node->get_children()) count<Kind>(child, found);
    }
    // The landing points of the hops made until `done` holds.
    std::vector<Vec2> landings_until(const std::function<bool()>& done, int max_frames = 60 * 60) {
        std::vector<Vec2> points;
        // A landing is a frame without a hop after a frame with one. Starting from the present
        // state means that a hop already under way at the call counts too.
        bool was_hopping = boss->is_hopping();
        for (int frame = 0; frame < max_frames && !done(); ++frame) {
            run_frames(1);
            if (was_hopping && !boss->is_hopping()) points.push_back(boss->global_position());
            was_hopping = boss->is_hopping();
        }
        return points;
    }
    engine::Node2D* room = nullptr;
    ArcwrightBoss* boss = nullptr;
    int deaths = 0;
    std::vector<Attack> attacks;
};

TEST_F(ArcwrightBossTest, TheAttackChoiceIsEvenButNeverTheSameThreeTimesRunning) {
    int sparks = 0;
    int runs = 1;
    Attack last = Attack::NONE;
    for (int i = 0; i < 2000; ++i) {
        const Attack chosen = boss->choose_attack();
        // Spark, spark, bolt gives runs of 1, 2, 1. Starting from NONE makes the first draw a run
        // of 1.
        runs = chosen == last ? runs + 1 : 1;
        ASSERT_LE(runs, 2) << "draw " << i;
        last = chosen;
        sparks += chosen == Attack::BIG_SPARK ? 1 : 0;
    }
    // The tolerance allows a share of 45 to 55 percent in 2000 draws.
    EXPECT_NEAR(sparks, 1000, 100);
}

TEST_F(ArcwrightBossTest, BeforeTheBattleHitsAreIgnoredAndASecondStartCountsForNothing) {
    run_frames(2);
    EXPECT_FALSE(boss->visible()) << "hidden until his intro";
    EXPECT_EQ(boss->global_position(), LEFT_POLE) << "placed at the left pole on the wire";
    // Without the shield's flash the hit is ignored outright, not merely absorbed.
    boss->take_damage(5, {1, 0});
    EXPECT_EQ(boss->current_hp, 40);
    EXPECT_FALSE(boss->shield_flash_playing());
    start_fight();
    // Taken one frame after the start, close to the pole: a second start that put him back would
    // bring him here again.
    const Vec2 at = boss->global_position();
    run_seconds(0.5);
    boss->start_battle();
    run_frames(1);
    EXPECT_NE(boss->global_position(), at) << "still walking, not put back at the pole";
    EXPECT_EQ(boss->current_stage, Stage::STAGE_1);
}

// Seeded stage 1 over 40 s: he walks the wire from pole to pole on the wire's slope, attacks
// between walks with no triple, and twenty hits cost nothing, each flashing the shield.
TEST_F(ArcwrightBossTest, StageOneWalksTheWireAttacksWithoutATripleAndTheShieldTakesEveryHit) {
    start_fight();
    // Both begin far outside the room, so the first frame replaces them.
    float least_x = 1e9f;
    float most_x = -1e9f;
    int hits = 0;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        run_frames(1);
        const Vec2 at = boss->global_position();
        least_x = std::min(least_x, at.x);
        most_x = std::max(most_x, at.x);
        ASSERT_NEAR(at.y, boss->wire_y_at(at.x), 0.01) << "on the wire line";
        // Hits fall on frames 30, 90, 150 and so on, one a second up to frame 1170. The first
        // argument alternates: 0 on frame 30, 3 on frame 90.
        if (frame % 60 == 30 && hits < 20) {
            boss->take_damage(frame % 120 == 30 ? 0 : 3, {1, 0});
            ++hits;
            EXPECT_TRUE(boss->shield_flash_playing());
        }
    }
    EXPECT_EQ(boss->current_hp, 40);
    EXPECT_EQ(deaths, 0);
    // Exact equality shows both that he reaches the poles and that he never steps past them.
    EXPECT_FLOAT_EQ(least_x, LEFT_POLE.x);
    EXPECT_FLOAT_EQ(most_x, RIGHT_POLE.x);
    ASSERT_GE(attacks.size(), 8u);
    for (size_t i = 2; i < attacks.size(); ++i) {
        EXPECT_FALSE(attacks[i] == attacks[i - 1] && attacks[i] == attacks[i - 2]) << "attack " << i;
    }
    EXPECT_NE(std::count(attacks.begin(), attacks.end(), Attack::BIG_SPARK), 0);
    EXPECT_NE(std::count(attacks.begin(), attacks.end(), Attack::THUNDERBOLT), 0);
}

// The shield goes at once whenever the transformers fall; a wind-up under way still launches;
// a walk stops where it is; the entry hop lands straight below on the road.
TEST_F(ArcwrightBossTest, TransformersDownDuringAWindUpAWalkOrIdleTakeTheShieldAtOnce) {
    enum class When { WIND_UP, WALK, IDLE };
    for (When when : {When::WIND_UP, When::WALK, When::IDLE}) {
        // SetUp's room serves the first case. The later ones need a new boss, since the old one
        // has gone to stage 2 and was freed with his room.
        if (when != When::WIND_UP) build_room();
        if (when == When::IDLE) {
            boss->set_appear_side(true);
            boss->start_battle();
            // Forced before any frame has run, so he is caught standing and has not begun to walk.
            boss->state_machine->change_state(boss->idle_state);
        } else {
            start_fight();
        }
        if (when == When::WIND_UP) {
            // Returns as soon as either attack state is current, so the transformers fall at the
            // beginning of the wind-up.
            ASSERT_TRUE(run_until([&] {
                BaseState* now = boss->state_machine->current_state;
                return now == boss->big_spark_state || now == boss->thunderbolt_state;
            }, 10 * 60));
        } else if (when == When::WALK) {
            run_seconds(0.8);
        }
        const bool wind_up = when == When::WIND_UP;
        // Attacks hang from the root and can outlive the room of an earlier case, so the launch is
        // judged by an increase and not by a plain count.
        const int launched_before = live<ArcwrightBigSpark>() + live<ArcwrightThunderbolt>();
        boss->on_generators_down();
        EXPECT_FALSE(boss->shielded);
        EXPECT_EQ(boss->current_stage, Stage::STAGE_2);
        // Read before another frame runs; any later drift along the wire would show against it.
        const float stopped_x = boss->global_position().x;
        run_frames(6);
        EXPECT_TRUE(boss->shield_sprite->visible()) << "the blink";
        EXPECT_FLOAT_EQ(boss->global_position().x, stopped_x) << "stands where he was";
        if (wind_up) {
            ASSERT_TRUE(run_until([&] { return live<ArcwrightBigSpark>() + live<ArcwrightThunderbolt>() > launched_before; }, 60))
                << "the wind-up's attack still fires";
        }
        // The condition never holds, so all 150 frames are played; just the first landing matters
        // here.
        const std::vector<Vec2> landings = landings_until([&] { return false; }, 150);
        ASSERT_FALSE(landings.empty());
        EXPECT_EQ(landings.front(), Vec2(stopped_x, ROAD.y)) << "straight down to the road";
        // This hit costs one point, so 39 also proves that nothing was lost before it.
        boss->take_damage(0, {1, 0});
        EXPECT_EQ(boss->current_hp, 39) << "hits count from the blink on";
        // Freeing is deferred, so a frame must run for the old room to be gone before the next is
        // built.
        room->queue_free();
        run_frames(1);
    }
}

// From the left pole: straight down, 28 px hops along the road to the right pole with one centre
// strip at the landing nearest the road's centre, up onto the wire, 28 px hops back along it with
// a spark after each, and down to the road at the left pole.
TEST_F(ArcwrightBossTest, StageTwoHopsTheRoadRightUpOntoTheWireBackLeftAndDownAgain) {
    boss->set_appear_side(true);
    boss->start_battle();
    // Idle before the first frame keeps him at the left pole, so the route below starts at x 40.
    boss->state_machine->change_state(boss->idle_state);
    boss->on_generators_down();
    // On the road 40 + 6 x 28 = 208, and the last hop is cut to 8 px to end at 216. The way back
    // mirrors it: 216 - 6 x 28 = 48, then 40. Entries 0 to 7 are the road, 8 the high hop, 9 to 15
    // the wire at the right pole's height, and 16 the drop.
    const std::vector<Vec2> expected{{40, 200},  {68, 200},  {96, 200},  {124, 200}, {152, 200}, {180, 200},
                                     {208, 200}, {216, 200}, {216, 130}, {188, 130}, {160, 130}, {132, 130},
                                     {104, 130}, {76, 130},  {48, 130},  {40, 130},  {40, 200}};
    // A spark stays in the tree for many frames; the set counts it once.
    std::set<const ArcwrightBigSpark*> sparks;
    std::vector<size_t> sparks_at_landing;
    int centre_strips = 0;
    const ArcwrightLightning* strip_seen = nullptr;
    std::vector<Vec2> landings;
    bool was_hopping = false;
    for (int frame = 0; frame < 40 * 60 && landings.size() < expected.size(); ++frame) {
        run_frames(1);
        for (engine::Node* child : tree->root()->get_children()) {
            if (auto* spark = dynamic_cast<const ArcwrightBigSpark*>(child)) sparks.insert(spark);
        }
        // This check runs before the frame's own landing is recorded, so landings.back() is a
        // landing from an earlier frame. Of the road landings, x 124 is nearest to the centre at
        // 128; the next, 152, is 24 px off.
        if (boss->center_lightning() && boss->center_lightning() != strip_seen) {
            ++centre_strips;
            strip_seen = boss->center_lightning();
            EXPECT_EQ(landings.back(), Vec2(124, 200)) << "laid at the landing 4 px from the centre";
            EXPECT_DOUBLE_EQ(strip_seen->lifetime, 3.5);
        }
        if (was_hopping && !boss->is_hopping()) {
            landings.push_back(boss->global_position());
            sparks_at_landing.push_back(sparks.size());
        }
        was_hopping = boss->is_hopping();
    }
    ASSERT_EQ(landings, expected);
    EXPECT_EQ(centre_strips, 1);
    // The spark of a wire landing is launched right after it: compare the count one landing on.
    EXPECT_EQ(sparks_at_landing[9], 0u) << "none on the road or the high hop";
    // Wire landings 9 to 15 make seven sparks, and by entry 16 the last of them has been launched.
    EXPECT_EQ(sparks_at_landing[16], 7u) << "one after every wire hop, the last at the left pole included";
    EXPECT_EQ(boss->current_hp, 40);
}

TEST_F(ArcwrightBossTest, FortyWaterHitsInStageTwoKillHimAndADeathInMidHopLandsFirst) {
    start_fight();
    boss->on_generators_down();
    // The first wait finds the drop from the wire, below y 150, the second its landing, and the
    // third the next hop, so the killing hit falls during a hop along the road.
    ASSERT_TRUE(run_until([&] { return boss->is_hopping() && boss->global_position().y > 150; }, 5 * 60));
    ASSERT_TRUE(run_until([&] { return !boss->is_hopping(); }, 2 * 60));
    ASSERT_TRUE(run_until([&] { return boss->is_hopping(); }, 2 * 60));
    // No frame runs between the hits, so all of them fall at the same point of the hop and leave
    // 40 - 39 = 1.
    for (int i = 0; i < 39; ++i) boss->take_damage(0, {1, 0});
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(boss->current_hp, 1);
    boss->take_damage(0, {1, 0});
    // Still no frame has run, so boss_dead must be emitted from within take_damage itself. The
    // extra hit below must not emit it again.
    EXPECT_EQ(deaths, 1) << "at the killing hit";
    EXPECT_TRUE(boss->is_dead);
    boss->take_damage(0, {1, 0});
    EXPECT_EQ(deaths, 1);
    const int sparks = live<ArcwrightBigSpark>();
    ASSERT_TRUE(run_until([&] { return !boss->is_hopping(); }, 60)) << "the arc finishes";
    EXPECT_FLOAT_EQ(boss->global_position().y, ROAD.y) << "landed at its end";
    run_frames(1);
    EXPECT_FALSE(boss->hurt_area->monitorable()) << "shots pass through the dead body";
    EXPECT_EQ(boss->collision_mask(), 0u) << "he does not land on the road";
    // He is freed during the loop, after which the plain pointer would dangle; the weak reference
    // turns null instead and ends the loop.
    engine::WeakRef<ArcwrightBoss> body(boss);
    float lowest = boss->global_position().y;
    for (int frame = 0; frame < 3 * 60 && body.get(); ++frame) {
        EXPECT_FALSE(body->is_hopping()) << "no further hop";
        // The y axis points down, so the lowest place is the greatest y.
        lowest = std::max(lowest, body->global_position().y);
        run_frames(1);
    }
    EXPECT_FALSE(body.get()) << "freed once he has fallen off the screen";
    // More than 20 px below the road's line means that he fell through it and did not come to rest
    // there.
    EXPECT_GT(lowest, ROAD.y + 20);
    EXPECT_LE(live<ArcwrightBigSpark>(), sparks) << "nothing launched after the killing hit";
}

}  // namespace
}  // namespace game::testing
