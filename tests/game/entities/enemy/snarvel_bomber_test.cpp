// The Snarvel bomber: the ballistic lob onto the hero, thrown only within 100 px, its bomb that
// goes off on the first thing it touches, and the helmet that takes one hit once touched.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_bomb.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_bomber_helmet.h"
#include "game/entities/enemy/snarvel_bomber/snarvel_helmet_area.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/enemy/throw_to_target.h"
#include "game/global/enemy_damage_target.h"
#include "game/global/game_names.h"
#include "game/global/object_tag.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The apex's height above the launch point for a launch velocity under gravity g.
float apex_rise(Vec2 launch, double g) { return static_cast<float>(launch.y * launch.y / (2 * g)); }

struct ArcCase {
    Vec2 start, target;
    float arc;  // apex above the higher end
    ArcHeights heights = ENEMY_ARC;
};

class BallisticLaunchTest : public ::testing::TestWithParam<ArcCase> {};

// The launch reaches its apex `arc` above the higher end and comes down on the target.
TEST_P(BallisticLaunchTest, ApexAboveTheHigherEndAndLandingOnTheTarget) {
    const ArcCase c = GetParam();
    constexpr double G = 980;
    const Vec2 v = ballistic_launch_velocity(c.start, c.target, G, c.heights);
    const float higher = std::min(c.start.y, c.target.y);
    EXPECT_NEAR(c.start.y - apex_rise(v, G), higher - c.arc, 0.05f);
    // Where the falling branch passes the target's height.
    const double apex_t = -v.y / G;
    const double fall_t = std::sqrt(2.0 * (c.target.y - (c.start.y - apex_rise(v, G))) / G);
    EXPECT_NEAR(c.start.x + v.x * (apex_t + fall_t), c.target.x, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Arcs, BallisticLaunchTest,
                         ::testing::Values(ArcCase{{0, 0}, {100, 0}, 20 + 50 * 95.0f / 195.0f},
                                           ArcCase{{0, 0}, {-100, 0}, 20 + 50 * 95.0f / 195.0f},
                                           ArcCase{{0, 0}, {3, 0}, 20}, ArcCase{{0, 0}, {400, 0}, 70},
                                           ArcCase{{0, 0}, {120, 40}, 20 + 50 * 115.0f / 195.0f},
                                           ArcCase{{0, 40}, {120, 0}, 20 + 50 * 115.0f / 195.0f},
                                           // Grimshank's higher lob, also onto a target above him.
                                           ArcCase{{0, 0}, {5, 0}, 30, GrimshankBomb::ARC},
                                           ArcCase{{0, 0}, {-200, 0}, 80, GrimshankBomb::ARC},
                                           ArcCase{{0, 0}, {102.5f, 0}, 55, GrimshankBomb::ARC},
                                           ArcCase{{0, 60}, {4, 0}, 30, GrimshankBomb::ARC},
                                           ArcCase{{0, 60}, {300, 0}, 80, GrimshankBomb::ARC}));

TEST(BallisticLaunch, TheWorkedExampleAndNoGravityMeaningTheDefault) {
    const Vec2 v = ballistic_launch_velocity({0, 0}, {100, 0}, 980);
    EXPECT_NEAR(v.x, 166.18f, 0.01f);
    EXPECT_NEAR(v.y, -294.86f, 0.01f);
    EXPECT_EQ(ballistic_launch_velocity({0, 0}, {100, 0}, 0), v);
    EXPECT_EQ(ballistic_launch_velocity({0, 0}, {100, 0}, -5), v);
}

class SnarvelBomberTest : public GroundSnarvelFixture {
protected:
    SnarvelBomber* place_bomber(float x) { return place<SnarvelBomber>(SnarvelBomber::SCENE_PATH, x); }
    std::vector<SnarvelBomberBomb*> bombs() const {
        std::vector<SnarvelBomberBomb*> found;
        for (engine::Node* node : tree->root()->get_children()) {
            if (auto* bomb = dynamic_cast<SnarvelBomberBomb*>(node)) found.push_back(bomb);
        }
        return found;
    }
    // Frames run until `done` holds after one of them (0 when it never does in `max_frames`).
    int frames_until(const std::function<bool()>& done, int max_frames) {
        for (int frame = 1; frame <= max_frames; ++frame) {
            run_frames(1);
            if (done()) return frame;
        }
        return 0;
    }
    template <class T>
    int count_of() const {
        int n = 0;
        for (engine::Node* node : tree->root()->get_children()) n += dynamic_cast<T*>(node) != nullptr;
        return n;
    }
};

struct DistanceCase {
    float distance;
    bool throws;
};

class SnarvelBomberDistanceTest : public SnarvelBomberTest, public ::testing::WithParamInterface<DistanceCase> {};

// The hero held still level with the throw point, `distance` px to the bomber's left.
TEST_P(SnarvelBomberDistanceTest, ThrowsOnlyWithinOneHundredPixelsWithTheApexOfItsDistance) {
    const DistanceCase c = GetParam();
    // Level with the throw point, 10 px above the bomber's middle.
    hold_hero_at({200 - c.distance, FLOOR_Y - 8 - 10});
    SnarvelBomber* bomber = place_bomber(200);
    run_seconds(0.9);
    EXPECT_TRUE(bombs().empty()) << "the first second is spawn_wait";
    EXPECT_EQ(bomber->scale().x, -1.0f) << "faces the hero";
    const bool thrown = run_until([&] { return !bombs().empty(); }, 12);
    EXPECT_EQ(thrown, c.throws);
    if (!thrown) return;
    ASSERT_EQ(bombs().size(), 1u);
    SnarvelBomberBomb* bomb = bombs().front();
    const Vec2 start = bomber->throw_point->global_position();
    const double g = Global::instance()->gravity;
    const float dx = std::abs(hero->global_position().x - start.x);
    const float expected_arc = 20 + 50 * (dx - 5) / 195;
    EXPECT_NEAR(apex_rise(bomb->linear_velocity(), g), expected_arc, 0.5f);
    EXPECT_EQ(bomber->sprite->animation(), "throw_helmet");
}

// The throw point sits 4 px ahead of the bomber, so the hero 100 px from the bomber is
// 96 px from the bomb's start: the apex is near 20 + 50 x 91 / 195.
INSTANTIATE_TEST_SUITE_P(Distances, SnarvelBomberDistanceTest,
                         ::testing::Values(DistanceCase{60, true}, DistanceCase{100, true}, DistanceCase{101, false}));

TEST_F(SnarvelBomberTest, TheBombLandsOnTheHeroWhereHeStoodHurtsHimOnceAndIsGoneAfterItsBlast) {
    std::vector<std::string> sources;
    EventBus::instance()->on_player_take_damage.connect([&](int, std::string source) { sources.push_back(source); });
    // Held where he stands, so that the blast's push does not carry him out of range.
    hold_hero_at({120, FLOOR_Y - 1});
    place_bomber(200);
    ASSERT_TRUE(run_until([&] { return !bombs().empty(); }, 90));
    SnarvelBomberBomb* bomb = bombs().front();
    const int landed = frames_until([&] { return bomb->is_exploded(); }, 90);
    ASSERT_GT(landed, 0) << "it comes down";
    EXPECT_NEAR(bomb->global_position().x, 120, 8) << "where the hero stood";
    EXPECT_EQ(sources, std::vector<std::string>{"snarvel_bomber_bomb"});
    EXPECT_EQ(bomb->animator->animation(), "explosion");
    const int blast = frames_until([&] { return bombs().empty(); }, 60);
    ASSERT_GT(blast, 0) << "freed when the blast ends";
    EXPECT_EQ(sources.size(), 1u);
    // The pose lasts 0.3 s, then the countdown of 4 s starts again.
    const int next = frames_until([&] { return !bombs().empty(); }, 60 * 5);
    EXPECT_NEAR(landed + blast + next, 60 * 4.3, 2) << "the next throw";
}

TEST_F(SnarvelBomberTest, ABombThatMissesBlowsUpOnTheFloorAndHurtsNobody) {
    std::vector<std::string> sources;
    EventBus::instance()->on_player_take_damage.connect([&](int, std::string source) { sources.push_back(source); });
    place_hero(140);
    SnarvelBomber* bomber = place_bomber(200);
    ASSERT_TRUE(run_until([&] { return !bombs().empty(); }, 90));
    // He steps out of the way at once.
    hero->set_global_position({60, FLOOR_Y - 1});
    SnarvelBomberBomb* bomb = bombs().front();
    ASSERT_TRUE(run_until([&] { return bomb->is_exploded(); }, 90));
    EXPECT_NEAR(bomb->global_position().y, FLOOR_Y - 3, 2) << "on the floor";
    EXPECT_NEAR(bomb->global_position().x, 140, 6);
    EXPECT_TRUE(sources.empty());
    EXPECT_EQ(bomber->sprite->animation(), "idle_helmet") << "standing again after the throw";
}

TEST_F(SnarvelBomberTest, AShotAtTheHelmetKnocksItOffAtTenTimesTheForceWhereABodyHitCostsHealth) {
    place_hero(40);
    SnarvelBomber* bomber = place_bomber(200);
    bomber->take_damage(1, {1, 0});
    EXPECT_EQ(bomber->current_health, 2) << "a hit on the body, the helmet untouched";
    EXPECT_TRUE(bomber->helmet.is_helmet);

    // A shot finds the helmet's area through its tag, as it finds any enemy.
    auto* at_head = ObjectTag::get_as<EnemyDamageTarget>(bomber->helmet.area, GameNames::TAG_ENEMY_ROOT);
    ASSERT_NE(at_head, nullptr);
    at_head->take_damage(1, {1, 0}, 60);
    EXPECT_EQ(bomber->current_health, 2) << "the helmet took this one";
    EXPECT_FALSE(bomber->helmet.is_helmet);
    EXPECT_EQ(bomber->sprite->animation(), "idle");
    run_frames(1);
    SnarvelBomberHelmet* helmet = nullptr;
    for (engine::Node* node : tree->root()->get_children()) {
        if (auto* found = dynamic_cast<SnarvelBomberHelmet*>(node)) helmet = found;
    }
    ASSERT_NE(helmet, nullptr);
    EXPECT_NEAR(helmet->velocity.x, 600, 10);

    at_head->take_damage(1, {1, 0});
    EXPECT_EQ(bomber->current_health, 1) << "bare-headed, hits cost health again";
    run_seconds(3.1);
    EXPECT_EQ(count_of<SnarvelBomberHelmet>(), 0) << "the helmet is gone 3 s later";
    bomber->take_damage(1, {1, 0});
    EXPECT_TRUE(bomber->is_dead);
    EXPECT_EQ(bomber->helmet.area->collision_layer(), 0u) << "a corpse's helmet area stops no shots";
}

TEST_F(SnarvelBomberTest, OnceTheHeroHasTouchedTheHelmetTheNextHitAnywhereTakesIt) {
    place_hero(40);
    SnarvelBomber* bomber = place_bomber(200);
    bomber->helmet.area->area_entered.emit(bomber->helmet.area);
    bomber->take_damage(1, {-1, 0}, 20);
    EXPECT_EQ(bomber->current_health, 3);
    EXPECT_FALSE(bomber->helmet.is_helmet);
}

TEST_F(SnarvelBomberTest, ABombThatNeverTouchesAnythingIsFreedAfterTenSeconds) {
    auto made = engine::SceneRegistry::instance().instantiate(SnarvelBomberBomb::SCENE_PATH);
    auto* bomb = dynamic_cast<SnarvelBomberBomb*>(made.get());
    bomb->set_position({1000, -2000});
    tree->root()->add_child_node(std::move(made));
    run_seconds(9.9);
    EXPECT_EQ(bombs().size(), 1u);
    run_seconds(0.2);
    EXPECT_TRUE(bombs().empty());
}

}  // namespace
}  // namespace game::testing
