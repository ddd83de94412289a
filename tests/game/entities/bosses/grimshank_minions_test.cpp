// What Grimshank sends at the hero: his fused bombs (the lob onto the hero, the detection that
// sets them off beside him, the fuse, one hurt per blast while it is open) and the Tavrok robots
// (the straight flight through walls, the touch that blows them up, being shot down by the
// hero's real projectiles, the boss's call to explode).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/enemy/throw_to_target.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/pool_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/hazard_probe.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Weapon = Global::WeaponType;

constexpr float FLOOR_Y = 150;

class GrimshankBombTest : public HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        add_block({{0, FLOOR_Y}, {400, 16}});
    }
    // A stand-in hero standing on the floor at `x`; his body and his hit area are one victim.
    HazardProbe* hero_at(float x) {
        HazardProbe* probe = probe_at({x, FLOOR_Y - 10});
        probe->add_to_group(GameNames::GROUP_PLAYER);
        return probe;
    }
    GrimshankBomb* bomb_at(Vec2 at) { return place<GrimshankBomb>(GrimshankBomb::SCENE_PATH, at); }
};

// Thrown from a hand 40 px above the floor; each case says where it lands against the hero and
// when it goes off. A bomb beside him explodes on landing; one away from him waits for its fuse.
TEST_F(GrimshankBombTest, ABombBesideTheHeroExplodesAtOnceOneAwayAtItsFuseAndEachBlastHurtsHimOnce) {
    struct Case {
        const char* name;
        float target_x;
        double explodes_after_min;
        double explodes_after_max;
        size_t hits;
    };
    for (const Case& c : {Case{"onto the hero", 160, 0.0, 1.0, 1}, Case{"100 px short of him", 60, 2.95, 3.05, 0}}) {
        HazardProbe* probe = hero_at(160);
        GrimshankBomb* bomb = bomb_at({20, FLOOR_Y - 40});
        engine::WeakRef<GrimshankBomb> alive(bomb);
        bomb->throw_to_target({c.target_x, FLOOR_Y - 4});
        double seconds = 0;
        while (!bomb->is_exploded() && seconds < 4) {
            run_frames(1);
            seconds += 1.0 / 60.0;
        }
        EXPECT_GE(seconds, c.explodes_after_min) << c.name;
        EXPECT_LE(seconds, c.explodes_after_max) << c.name;
        run_seconds(1.0);
        EXPECT_EQ(probe->hits.size(), c.hits) << c.name << ": his body and his hit area are one victim";
        if (!probe->hits.empty()) {
            EXPECT_EQ(probe->hits[0].damage, 5);
            EXPECT_EQ(probe->hits[0].knockback, 200);
            EXPECT_EQ(probe->hits[0].source, GrimshankBomb::SOURCE);
        }
        EXPECT_FALSE(alive.get()) << c.name << ": gone after its explosion";
        probe->queue_free();
        run_frames(1);
    }
}

TEST_F(GrimshankBombTest, TheLobComesDownOnItsTargetUnderTheProjectsGravity) {
    const Vec2 hand{30, FLOOR_Y - 60};
    const Vec2 target{190, FLOOR_Y - 4};
    GrimshankBomb* bomb = bomb_at(hand);
    run_frames(1);
    bomb->set_global_position(hand);
    bomb->throw_to_target(target);
    const double flight = ballistic_flight_time(hand, target, Global::get().gravity, GrimshankBomb::ARC);
    run_seconds(flight - 1.0 / 60.0);
    EXPECT_NEAR(bomb->global_position().x, target.x, 4.0);
    EXPECT_NEAR(bomb->global_position().y, target.y, 6.0);
}

// Set off by hand: a hero already in the blast is hurt at once, one who walks in while it is open
// is hurt too, one who comes after its 0.2 s is not; nobody twice.
TEST_F(GrimshankBombTest, TheBlastHurtsWhoIsInItOrWalksInWhileItIsOpenOnlyOnce) {
    struct Case {
        const char* name;
        float start_x;
        double walk_in_after;
        size_t hits;
    };
    for (const Case& c : {Case{"inside from the start", 116, -1, 1}, Case{"walks in after 0.1 s", 200, 0.1, 1},
                          Case{"walks in after 0.3 s", 200, 0.3, 0}}) {
        GrimshankBomb* bomb = bomb_at({100, FLOOR_Y - 4});
        run_seconds(0.5);
        HazardProbe* probe = hero_at(c.start_x);
        run_frames(2);
        ASSERT_FALSE(bomb->is_exploded()) << c.name << ": outside its detection (10 px), inside its blast (22 px)";
        bomb->explode();
        bomb->explode();
        if (c.walk_in_after >= 0) {
            run_seconds(c.walk_in_after);
            probe->set_position({116, FLOOR_Y - 10});
        }
        run_seconds(0.6);
        ASSERT_EQ(probe->hits.size(), c.hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(probe->hits[0].direction.x, 1.0f, 0.2f) << c.name << ": pushed away from the bomb";
        }
        probe->queue_free();
        run_seconds(0.5);
    }
}

class TavrokTest : public HazardFixture {
protected:
    // A real hero standing on a floor at `at`, in the hero slot the robots read.
    Player* hero_at(Vec2 at) {
        add_block({{at.x - 40, at.y}, {80, 16}});
        Player* player = spawn(at);
        ServiceLocator::get().PlayerInstance = player;
        run_frames(5);
        return player;
    }
    Tavrok* robot_at(Vec2 at) {
        Tavrok* robot = place<Tavrok>(Tavrok::SCENE_PATH, at);
        robot->died.connect([this](Tavrok* gone) {
            ++deaths;
            last_died = gone;
        });
        return robot;
    }
    // A real laser bolt fired at the robot from 30 px to its left.
    void shoot(const Tavrok& robot, const char* scene, Weapon weapon, int damage) {
        auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(scene, tree->root()));
        ASSERT_TRUE(shot);
        shot->init(damage, 300, {1, 0}, false);
        shot->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int>(weapon));
        shot->set_global_position(robot.global_position() + Vec2{-30, 0});
        shot->prepare_for_use();
        run_frames(10);
    }

    int deaths = 0;
    Tavrok* last_died = nullptr;
};

TEST_F(TavrokTest, ItFliesStraightAtTheHeroThroughWallsAndFacesHim) {
    Player* player = hero_at({60, 150});
    // A wall between them that the robot passes.
    add_block({{120, 60}, {16, 90}});
    Tavrok* robot = robot_at({220, 100});
    run_frames(1);
    const Vec2 start = robot->global_position();
    run_seconds(1.0);
    const Vec2 flown = robot->global_position() - start;
    EXPECT_NEAR(flown.length(), 64.0f, 1.5f);
    const Vec2 towards = (player->global_position() - start).normalized();
    EXPECT_NEAR(flown.normalized().dot(towards), 1.0f, 1e-3f) << "straight at him";
    EXPECT_TRUE(robot->animator->flip_h()) << "he is to its left";
    run_seconds(1.0);
    EXPECT_LT(robot->global_position().x, 136.0f) << "through the wall";
}

// Whether or not his invulnerability lets the hit land, the touch blows the robot up; its end
// is reported once and it is no kill of the player's.
TEST_F(TavrokTest, TouchingTheHeroBlowsItUpWhetherOrNotTheHitLands) {
    int kills = 0;
    EventBus::get().on_enemy_killed.connect([&kills](const std::string&) { ++kills; });
    for (const bool invulnerable : {false, true}) {
        record().current_health = record().max_health;
        Player* player = hero_at({100, 150});
        player->is_unvulnerable = invulnerable;
        player->unvulnerable_timer = invulnerable ? 100 : 0;
        deaths = 0;
        Tavrok* robot = robot_at({100, 110});
        engine::WeakRef<Tavrok> alive(robot);
        ASSERT_TRUE(run_until([&] { return robot->is_exploded(); }, 120)) << invulnerable;
        EXPECT_EQ(record().current_health, record().max_health - (invulnerable ? 0 : 5)) << invulnerable;
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(last_died, robot);
        robot->explode();
        EXPECT_EQ(deaths, 1) << "once";
        EXPECT_TRUE(run_until([&] { return !alive.get(); }, 120)) << "freed after its explosion";
        player->queue_free();
        run_frames(1);
    }
    EXPECT_EQ(kills, 0);
}

TEST_F(TavrokTest, FourPointsOfShotsBringItDownWaterOnlyMakesItBlink) {
    Tavrok* robot = robot_at({100, 60});
    run_frames(1);
    robot->set_physics_process(false);
    for (int i = 0; i < 6; ++i) shoot(*robot, ProjectileWater::SCENE_PATH, Weapon::WATERCANNON, 0);
    EXPECT_EQ(robot->current_hp(), 4);
    EXPECT_FALSE(robot->is_exploded());
    shoot(*robot, ProjectileLaser::SCENE_PATH, Weapon::LASER, 1);
    EXPECT_EQ(robot->current_hp(), 3);
    shoot(*robot, ProjectileLaser::SCENE_PATH, Weapon::LASER, 1);
    ASSERT_FALSE(robot->is_exploded());
    robot->take_damage(2, {});
    EXPECT_TRUE(robot->is_exploded());
    EXPECT_EQ(deaths, 1);
    robot->take_damage(2, {});
    EXPECT_EQ(robot->current_hp(), 0) << "a blown-up robot takes nothing more";
}

TEST_F(TavrokTest, AHitBlinksItAndWithoutAHeroItHoversUntilOneComes) {
    Tavrok* robot = robot_at({100, 60});
    run_frames(1);
    robot->take_damage(0, {});
    EXPECT_FLOAT_EQ(robot->animator->flash(), 1.0f) << "a water hit blinks it";
    run_seconds(0.15);
    EXPECT_FLOAT_EQ(robot->animator->flash(), 0.0f);
    run_seconds(1.0);
    EXPECT_EQ(robot->global_position(), Vec2(100, 60)) << "no hero: it hovers";
    hero_at({40, 150});
    run_seconds(0.5);
    EXPECT_LT(robot->global_position().x, 100.0f) << "and goes for him once he is there";
}

}  // namespace
}  // namespace game::testing
