// The enemy base: hits, health, death once, the kill report and the hero's kill credit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/enemy/enemy.h"
#include "game/global/event_bus.h"
#include "game/global/object_tag.h"
#include "tests/game/game_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// The smallest enemy kind: a sprite, a detection area and an on-screen notifier.
class Walker : public Enemy {
public:
    Walker() : Enemy("Walker") {
        health = 3;
        sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
        detection_area = create_child<engine::Area2D>("DetectionArea");
        detection_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({10, 10}));
        screen_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
        set_collision_mask(0b101);
    }
    int drops = 0;

protected:
    void _drop_item() override { ++drops; }
};

class EnemyTest : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        EventBus::instance()->on_enemy_killed.connect([this](std::string name) { kills.push_back(name); });
        walker = tree->root()->create_child<Walker>();
        walker->set_position({100, 100});
        run_frames(1);  // the notifier sees the enemy on screen
    }
    void set_clock_msec(uint64_t msec) {
        clock_usec = msec * 1000;
        engine::OS::set_manual_ticks_usec(clock_usec);
    }
    Walker* walker = nullptr;
    std::vector<std::string> kills;
};

TEST_F(EnemyTest, DetectionAreaIsTaggedWithTheEnemy) {
    EXPECT_EQ(ObjectTag::get(walker->detection_area, "enemy_root"), walker);
    EXPECT_EQ(ObjectTag::get_as<Enemy>(walker->detection_area->get_child(0), "enemy_root"), nullptr)
        << "only the tagged node resolves";
}

TEST_F(EnemyTest, HitsLowerHealthAndTheLastOneKills) {
    struct Hit {
        int damage;
        int health_after;
        bool flashed;
    };
    const Hit hits[] = {{1, 2, true}, {0, 2, false}, {-4, 2, false}, {1, 1, true}};
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.damage);
        walker->take_damage(hit.damage, {1, 0});
        EXPECT_EQ(walker->current_health, hit.health_after);
        EXPECT_EQ(walker->sprite->flash() > 0, hit.flashed);
        run_seconds(0.2);
        EXPECT_EQ(walker->sprite->flash(), 0.0f) << "the flash is short";
        EXPECT_FALSE(walker->is_dead);
    }
    walker->take_damage(5, {-1, 0.5f}, 40);
    EXPECT_EQ(walker->current_health, 0) << "never below 0";
    EXPECT_TRUE(walker->is_dead);
    EXPECT_EQ(walker->velocity, Vec2(-40, Enemy::DEAD_JUMP_VELOCITY));
    walker->take_damage(5, {1, 0});
    EXPECT_EQ(walker->velocity, Vec2(-40, Enemy::DEAD_JUMP_VELOCITY)) << "hits on a dead enemy are ignored";
}

TEST_F(EnemyTest, DiesOnceReportsTheKillAndGoesAfterThreeSeconds) {
    engine::WeakRef<engine::Node> area = walker->detection_area;
    engine::WeakRef<Walker> ref = walker;
    walker->dead({30, -150});
    walker->dead({-30, -150});
    EXPECT_EQ(kills, std::vector<std::string>{"Walker"});
    EXPECT_EQ(walker->drops, 1);
    EXPECT_EQ(walker->velocity, Vec2(30, -150));
    EXPECT_EQ(walker->collision_mask(), 0u);
    EXPECT_EQ(walker->z_index(), Enemy::Z_INDEX_DEAD);
    run_frames(1);
    EXPECT_FALSE(area);
    EXPECT_EQ(walker->detection_area, nullptr);
    run_seconds(2.9);
    EXPECT_TRUE(ref);
    run_seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyTest, KillReportFollowsCountsAsPlayerKill) {
    for (bool counts : {true, false}) {
        SCOPED_TRACE(counts);
        kills.clear();
        auto* other = tree->root()->create_child<Walker>();
        other->counts_as_player_kill = counts;
        other->set_position({50, 50});
        run_frames(1);
        other->take_damage(3, {1, 0});
        EXPECT_TRUE(other->is_dead);
        EXPECT_EQ(kills.size(), counts ? 1u : 0u);
    }
}

TEST_F(EnemyTest, OffScreenEnemiesIgnoreHits) {
    walker->set_position({1000, 100});
    run_frames(1);
    ASSERT_FALSE(walker->is_on_screen());
    walker->take_damage(5, {1, 0});
    EXPECT_EQ(walker->current_health, 3);
    EXPECT_FALSE(walker->was_recently_damaged_by_player());
}

TEST_F(EnemyTest, KillCreditLastsTwoSecondsAfterTheLastHit) {
    EXPECT_FALSE(walker->was_recently_damaged_by_player()) << "never hit";
    set_clock_msec(50'000);
    walker->take_damage(0, {1, 0});  // a push without damage still counts
    const std::pair<uint64_t, bool> checks[] = {{50'000, true}, {52'000, true}, {52'001, false}};
    for (const auto& [now, credited] : checks) {
        set_clock_msec(now);
        EXPECT_EQ(walker->was_recently_damaged_by_player(), credited) << now;
    }
    walker->take_damage(1, {1, 0});
    EXPECT_TRUE(walker->was_recently_damaged_by_player()) << "a new hit renews the credit";
}

TEST_F(EnemyTest, TelemetryNameIsTheSceneFilesBaseNameElseTheNodeName) {
    EXPECT_EQ(walker->telemetry_name(), "Walker");
    walker->set_scene_file_path("entities/enemy/snarvel_shooter/snarvel_shooter");
    EXPECT_EQ(walker->telemetry_name(), "snarvel_shooter");
}

}  // namespace
}  // namespace game::testing
