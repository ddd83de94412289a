// Kill zones: the hero's death with its damage report first, the enemies' kill credit window,
// what else they remove, and the pooled dust puff.
#include <gtest/gtest.h>

#include "engine/physics/collision_shape_2d.h"
#include "game/entities/dead_zone/dead_zone.h"
#include "game/entities/effects/dust.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/pickable/pickable.h"
#include "game/global/event_bus.h"
#include "game/global/kill_zone_target.h"
#include "game/global/object_pool.h"
#include "game/global/pool_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// A pooled object that a kill zone must end through destroy(), never free.
class PooledStandIn : public engine::Area2D, public KillZoneTarget {
public:
    // With an empty mask and monitoring off it detects nothing itself, so a call to destroy() has
    // to come from the zone finding it on layer bit 8 (value 256).
    PooledStandIn() : engine::Area2D("PooledStandIn") {
        set_collision_layer(1u << 8);
        set_collision_mask(0);
        set_monitoring(false);
        create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({4, 4}));
    }
    // Counts instead of freeing, so the test can still read the object through its raw pointer
    // after the zone has ended it.
    void destroy() override { ++destroyed; }
    int destroyed = 0;
};

// A plain enemy with a body, a detection area and an on-screen notifier.
class StandInEnemy : public Enemy {
public:
    StandInEnemy() : Enemy("StandInEnemy") { build_parts({10, 10}, {12, 12}, "sprites/enemy/bat", "audio/sfx/enemy_dead"); }
};

class DeadZoneTest : public PlayerFixture {
protected:
    // The base runs first because the zone is hung into its tree. The cases rely on x 60, 100 and
    // 140 lying within the zone's width and x 230 outside it.
    void SetUp() override {
        PlayerFixture::SetUp();
        zone = tree->root()->create_child<DeadZone>();
        zone->set_position({100, 200});
        zone->set_size({200, 16});
    }
    DeadZone* zone = nullptr;
};

TEST_F(DeadZoneTest, TheHeroDiesAtOnceAndTheReportWithHisFullHealthComesFirst) {
    Player* player = spawn({100, 150});
    ServiceLocator::instance()->PlayerInstance = player;
    // Read before the fall, so the expected value cannot be touched by the death itself.
    const int full = record().current_health;
    std::vector<std::pair<int, std::string>> reports;
    // Starts true so that a report that never arrives fails the last check too; the listener
    // overwrites it with the hero's state at the moment of the report.
    bool dead_at_report = true;
    EventBus::instance()->on_player_take_damage.connect([&](int value, std::string source) {
        reports.emplace_back(value, source);
        dead_at_report = player->is_dead;
    });
    run_until([&] { return player->is_dead; }, 120);
    ASSERT_TRUE(player->is_dead);
    ASSERT_EQ(reports.size(), 1u) << "one report, however many of his parts enter";
    EXPECT_EQ(reports[0], std::make_pair(full, std::string("dead_zone")));
    EXPECT_FALSE(dead_at_report) << "the report comes before the death";
}

TEST_F(DeadZoneTest, AnEnemyCountsAsTheHerosKillWithinTwoSecondsOfHisHit) {
    // Two cases straddle the two-second limit from either side; the negative value skips the hit
    // altogether.
    const struct {
        double hit_seconds_before;  // < 0: never hit
        bool counts;
    } cases[] = {{1.5, true}, {2.5, false}, {-1, false}};
    // A ledge from x 215 to 245, beside the zone, holds the enemy at x 230 up while the time since
    // the hit passes.
    add_block({{215, 106}, {30, 10}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit_seconds_before);
        auto* enemy = tree->root()->create_child<StandInEnemy>();
        enemy->set_position({230, 100});
        run_frames(2);
        if (c.hit_seconds_before >= 0) enemy->record_player_hit();
        // A negative time cannot be waited, so the enemy that was never hit gets one second
        // instead.
        run_seconds(c.hit_seconds_before >= 0 ? c.hit_seconds_before : 1.0);
        int kills = 0;
        // Connected with the zone as owner so that the listener can be dropped by owner at the end
        // of the pass; it refers to kills, which lives for one pass.
        EventBus::instance()->on_enemy_killed.connect(zone, [&](const std::string&) { ++kills; });
        // Jumps straight into the zone, so the time since the hit is the waited time plus a frame
        // or two: 1.5 s stays well below the limit.
        enemy->set_global_position({100, 200});
        run_frames(2);
        EXPECT_TRUE(enemy->is_dead);
        EXPECT_EQ(enemy->counts_as_player_kill, c.counts);
        EXPECT_EQ(kills, c.counts ? 1 : 0);
        EventBus::instance()->on_enemy_killed.disconnect_owner(zone);
        enemy->queue_free();
        run_frames(1);
    }
}

TEST_F(DeadZoneTest, PickupsAreFreedAndPooledObjectsEndThroughTheirPool) {
    ServiceLocator::instance()->PlayerInstance = spawn({250, 20});
    // The weak reference turns null when the coin is freed, so the check never touches freed
    // memory.
    engine::WeakRef<Pickable> coin(tree->root()->add_child(Pickable::make(Pickable::PickupType::COIN)));
    coin->set_position({60, 150});
    auto* pooled = tree->root()->create_child<PooledStandIn>();
    pooled->set_position({140, 200});
    // The coin needs these frames to fall from y 150, while the pooled object lies in the zone
    // from the start; its count of 1 thus also shows that staying inside does not end it again.
    run_frames(40);
    EXPECT_FALSE(coin.get()) << "a pickup falling in is removed";
    EXPECT_EQ(pooled->destroyed, 1) << "ended once, and not freed";
}

TEST_F(DeadZoneTest, DustGoesBackToItsPoolOncePerUse) {
    auto* dust = dynamic_cast<Dust*>(PoolManager::instance()->spawn_dust({50, 50}, true));
    ASSERT_NE(dust, nullptr);
    ObjectPool* pool = dust->pool();
    ASSERT_NE(pool, nullptr);
    // Counted while the dust is out, so its return must show as exactly one more.
    const int free_before = pool->available_count();
    EXPECT_TRUE(dust->visible());
    EXPECT_TRUE(dust->flip_h());
    run_seconds(1.0);
    EXPECT_EQ(pool->available_count(), free_before + 1);
    EXPECT_TRUE(pool->is_available(dust));
    EXPECT_FALSE(dust->visible());
    // A second return of the same instance would show here as free_before + 2.
    run_seconds(1.0);
    EXPECT_EQ(pool->available_count(), free_before + 1) << "once per use";
    EXPECT_EQ(PoolManager::instance()->spawn_dust({60, 60}), dust) << "the instance returned last is handed out first";
}

}  // namespace
}  // namespace game::testing
