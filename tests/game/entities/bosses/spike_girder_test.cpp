// The spike girder of the last fight: what a touch of its spikes does in each stage of the
// battle, which of the hero's real shots cost it health, its descent that stops at 120 px, the
// burst into debris, and the lever beside it.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_stream_player.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/render/sprite_2d.h"
#include "game/entities/bosses/level_5/grimshank/girder_debris.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/missile/projectile_missile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/enemy/hazard_probe.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Weapon = Global::WeaponType;

// The ray in solid_between runs down this same x, and the descent checks measure their offsets
// from this y, so a new place has to suit both.
constexpr Vec2 GIRDER_AT{128, 60};

// Sets a girder into the physics world and drives it with pooled shots, a real hero or a probe,
// while listeners count what it sends out. A girder starts out hanging, can be armed, turns lethal
// and vulnerable with start(), and ends paused or burst; the tests walk it through these stages
// and let frames run between the steps so that overlaps are noticed. The counters live as long as
// the fixture, so they add up over the girders of one test unless it clears them.
class SpikeGirderTest : public HazardFixture {
protected:
    // The base fixture is set up first, then the listeners are connected, so they are in place
    // before a test creates its girder.
    void SetUp() override {
        HazardFixture::SetUp();
        EventBus::get().on_player_take_damage.connect([this](int value, const std::string& source) {
            reports.emplace_back(value, source);
        });
        EventBus::get().camera_on_shake_start.connect([this] { ++camera_shakes; });
    }
    // before_ready is handed on to place() for settings the girder must have before it becomes
    // ready, such as max_hp or show_health_bar. The burst counter is connected only after placing.
    SpikeGirder* place_girder(Vec2 at = GIRDER_AT, const std::function<void(SpikeGirder&)>& before_ready = {}) {
        auto* made = place<SpikeGirder>(SpikeGirder::SCENE_PATH, at, before_ready);
        made->destroyed.connect([this] { ++bursts; });
        return made;
    }
    // A real shot of `scene` tagged `weapon` with `damage`, placed at `from` and flying along
    // `direction`; whether it was spent within a second.
    bool shoot(const char* scene, Weapon weapon, int damage, Vec2 from, Vec2 direction = {1, 0}) {
        auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(scene, tree->root()));
        EXPECT_TRUE(shot) << scene;
        // EXPECT_TRUE records a failure but does not stop the function, so the null shot has to be
        // turned away here.
        if (!shot) return false;
        shot->init(damage, 300, direction, false);
        shot->set_meta(GameNames::TAG_WEAPON_TYPE, static_cast<int>(weapon));
        shot->set_global_position(from);
        shot->prepare_for_use();
        bool spent = false;
        // The handler writes to a local variable and the shot comes from a pool that may hand it
        // out again; one-shot drops the handler once it has fired, so a later use of that shot
        // does not call it.
        shot->on_destroyed.connect(shot, [&spent] { spent = true; }, engine::CONNECT_ONE_SHOT);
        return run_until([&] { return spent; }, 60);
    }
    // A laser bolt from 60 px to the left of the girder's beam.
    bool shoot_beam(SpikeGirder& girder, int damage = 1, Weapon weapon = Weapon::LASER,
                    const char* scene = ProjectileLaser::SCENE_PATH) {
        // At 300 px/s the 60 px take about 0.2 s, well inside the second that shoot() waits. The
        // start is read from the girder's present position, so it also fits one that has already
        // come down.
        return shoot(scene, weapon, damage, girder.global_position() + Vec2{-60, -4});
    }
    // Whether a vertical ray through x 128 from `from_y` to `to_y` meets the girder's solid.
    bool solid_between(float from_y, float to_y) {
        engine::PhysicsWorld2D::RayQuery query;
        query.from = {128, from_y};
        query.to = {128, to_y};
        // The mask limits the ray to the solid's layer, so a hit speaks for the girder's solid and
        // not for things on other layers.
        query.collision_mask = SpikeGirder::SOLID_LAYER;
        return engine::PhysicsWorld2D::of(tree.get())->intersect_ray(query).has_value();
    }
    // Looks at the root's direct children, so it counts pieces that were added beside the girder,
    // not below it.
    int debris_in_tree() const {
        int found = 0;
        for (engine::Node* child : tree->root()->get_children()) found += dynamic_cast<GirderDebris*>(child) ? 1 : 0;
        return found;
    }

    // Damage value and source of each report, in the order they arrived.
    std::vector<std::pair<int, std::string>> reports;
    int camera_shakes = 0;
    int bursts = 0;
};

// Each case: a fresh girder over a hero standing on a block with his head in the spikes, in
// one stage of the battle, watched for a second.
TEST_F(SpikeGirderTest, ASpikeTouchDoesNothingBeforeTheBattleHurtsWhenArmedAndKillsAfterTheLever) {
    // ARMED is arm_spikes(false) alone; both STARTED stages arm first and then call start(), which
    // must turn the armed spikes lethal.
    enum class Stage { HANGING, ARMED, STARTED, STARTED_HERO_INVULNERABLE };
    struct Case {
        const char* name;
        Stage stage;
        int health_after;
        bool dead;
        std::vector<std::pair<int, std::string>> reports;
    };
    const int full = 10;
    for (const Case& c : {Case{"before the battle", Stage::HANGING, full, false, {}},
                          Case{"armed in phase 1", Stage::ARMED, full - 2, false, {{2, SpikeGirder::SOURCE}}},
                          Case{"after the lever", Stage::STARTED, 0, true, {{full, SpikeGirder::SOURCE}}},
                          Case{"after the lever, hero invulnerable", Stage::STARTED_HERO_INVULNERABLE, full, false, {}}}) {
        // The case before may have left him hurt or dead, so his health and the list of reports
        // start afresh.
        record().max_health = full;
        record().current_health = full;
        reports.clear();
        add_block({{64, 100}, {128, 16}});
        Player* player = spawn({128, 100});
        run_frames(5);
        // At y 60 the spikes end at 66, above his head at 78, so the stage can be set before
        // anything touches him.
        SpikeGirder* girder = place_girder({128, 60});
        if (c.stage == Stage::ARMED) girder->arm_spikes(false);
        if (c.stage == Stage::STARTED || c.stage == Stage::STARTED_HERO_INVULNERABLE) {
            girder->arm_spikes(false);
            girder->start();
        }
        if (c.stage == Stage::STARTED_HERO_INVULNERABLE) {
            // The large timer keeps the invulnerability from running out within the second that is
            // watched.
            player->is_unvulnerable = true;
            player->unvulnerable_timer = 100;
        }
        // Lowered onto his head: the spikes reach down to 82, his head is at 78.
        girder->set_position({128, 76});
        // An armed touch lasts this whole second, yet health drops from 10 to 8 with one report:
        // his own invulnerability after the hit swallows the repeats.
        run_seconds(1.0);
        EXPECT_EQ(record().current_health, c.health_after) << c.name;
        EXPECT_EQ(player->is_dead, c.dead) << c.name;
        EXPECT_EQ(reports, c.reports) << c.name << ": one report per hit; a kill reports his whole health first";
        player->queue_free();
        girder->queue_free();
        // Gives the queued removals a frame to take effect, so the next case does not meet the old
        // hero or girder.
        run_frames(1);
    }
}

TEST_F(SpikeGirderTest, ArmedSpikesHurtAStandInOnlyThroughItsDamageCallAndLethalOnesWithAKillingBlow) {
    HazardProbe* probe = probe_at({128, 72});
    // Being in the player's group lets the probe pass for the hero; it is already inside the
    // spikes' reach when the girder appears.
    probe->add_to_group(GameNames::GROUP_PLAYER);
    SpikeGirder* girder = place_girder({128, 60});
    run_frames(2);
    EXPECT_TRUE(probe->hits.empty()) << "hanging: harmless";
    girder->arm_spikes(false);
    run_frames(2);
    ASSERT_EQ(probe->hits.size(), 2u) << "every frame while inside; a real hero's invulnerability filters the repeats";
    EXPECT_EQ(probe->hits[0].damage, 2);
    EXPECT_EQ(probe->hits[0].direction, Vec2(0, 1));
    EXPECT_EQ(probe->hits[0].knockback, 220);
    EXPECT_EQ(probe->hits[0].source, SpikeGirder::SOURCE);
    // Lethal spikes can be set without start(), so this checks the blow with no shake or descent
    // in the way.
    girder->arm_spikes(true);
    run_frames(1);
    EXPECT_EQ(probe->hits.back().damage, SpikeGirder::LETHAL_DAMAGE) << "no kill call on a stand-in: a blow it cannot survive";
    probe->set_position({128, 200});
    // Counted right after the move, before a frame has run, so even one late hit in the next three
    // frames would show.
    const size_t after_leaving = probe->hits.size();
    run_frames(3);
    EXPECT_EQ(probe->hits.size(), after_leaving) << "leaving the spikes ends the hits";
}

TEST_F(SpikeGirderTest, OnlyNonWaterShotsAfterTheLeverCostHealthAtLeastOneEachAndEveryShotStopsOnIt) {
    struct Case {
        const char* name;
        bool started;
        const char* scene;
        Weapon weapon;
        int damage;
        double cost;
    };
    // Water costs nothing even after the start, while a laser of damage 0 is raised to 1: the
    // minimum applies to shots that count at all. The missile's 2 leaves 28 of 30, a dealt share
    // of 2 / 30.
    for (const Case& c : {Case{"laser before the lever", false, ProjectileLaser::SCENE_PATH, Weapon::LASER, 1, 0},
                          Case{"water after the lever", true, ProjectileWater::SCENE_PATH, Weapon::WATERCANNON, 0, 0},
                          Case{"a shot of damage 0", true, ProjectileLaser::SCENE_PATH, Weapon::LASER, 0, 1},
                          Case{"laser", true, ProjectileLaser::SCENE_PATH, Weapon::LASER, 1, 1},
                          Case{"missile", true, ProjectileMissile::SCENE_PATH, Weapon::MISSILE, 2, 2}}) {
        SpikeGirder* girder = place_girder();
        if (c.started) girder->start();
        run_frames(1);
        EXPECT_TRUE(shoot_beam(*girder, c.damage, c.weapon, c.scene)) << c.name << ": stopped on the girder";
        EXPECT_DOUBLE_EQ(girder->current_hp(), 30.0 - c.cost) << c.name;
        EXPECT_NEAR(girder->dealt_share(), c.cost / 30.0, 1e-12) << c.name;
        // The fill appears with the first health lost, so the cases without cost must leave it
        // hidden.
        EXPECT_EQ(girder->indicator_fill->visible(), c.cost > 0) << c.name;
        girder->queue_free();
        run_frames(1);
    }
}

TEST_F(SpikeGirderTest, AShotStartingInsideIsTakenOnceAndAShotAlreadySpentIsLeftAlone) {
    SpikeGirder* girder = place_girder();
    girder->start();
    run_frames(1);
    ASSERT_TRUE(shoot(ProjectileLaser::SCENE_PATH, Weapon::LASER, 3, girder->global_position() + Vec2{0, -4}));
    // The extra frames would let a second hit show: 30 - 3 is 27, a repeat would make it 24.
    run_frames(5);
    EXPECT_DOUBLE_EQ(girder->current_hp(), 27.0) << "one hit of 3";

    auto* spent = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileLaser::SCENE_PATH, tree->root()));
    ASSERT_TRUE(spent);
    // A damage of 5 would bring 27 down to 22 if the spent shot were still counted.
    spent->init(5, 0, {1, 0}, false);
    spent->prepare_for_use();
    const int uses = spent->use_count();
    spent->is_destroyed = true;
    // The girder still reports the shot as caught; being spent only keeps it from costing health.
    EXPECT_TRUE(girder->catch_projectile(*spent));
    EXPECT_DOUBLE_EQ(girder->current_hp(), 27.0) << "a spent shot does no damage";
    EXPECT_EQ(spent->use_count(), uses);
    EXPECT_TRUE(spent->visible()) << "and is not dissolved a second time";
}

TEST_F(SpikeGirderTest, TheLeverStartShakesItThenItComesDownAndStopsAt120PxStillDeadlyAndDamageable) {
    SpikeGirder* girder = place_girder(GIRDER_AT, [](SpikeGirder& g) { g.show_health_bar = true; });
    run_frames(1);
    EXPECT_FALSE(girder->indicator->visible()) << "the bar waits for the start";
    girder->start();
    EXPECT_TRUE(girder->is_active());
    EXPECT_TRUE(girder->spikes_lethal());
    EXPECT_TRUE(girder->indicator->visible());
    // Sampled early, within the first swing of the shake; a later moment could catch the girder on
    // its way back.
    run_seconds(0.043);
    EXPECT_GT(girder->position().x, GIRDER_AT.x) << "the shake swings right first";
    run_seconds(0.6);
    EXPECT_FLOAT_EQ(girder->position().x, GIRDER_AT.x) << "back where it hung once the shake is over";
    EXPECT_GT(girder->descended(), 7.0) << "the descent runs during the shake";
    EXPECT_FALSE(girder->descend_sound_player->is_playing()) << "its sound starts 0.3 s after the shake";
    // About 0.94 s after the start, past both the shake and the 0.3 s wait for the sound.
    run_seconds(0.3);
    EXPECT_TRUE(girder->descend_sound_player->is_playing());
    run_seconds(8.0);
    EXPECT_DOUBLE_EQ(girder->descended(), 120.0);
    EXPECT_FLOAT_EQ(girder->position().y, GIRDER_AT.y + 120);
    EXPECT_FALSE(girder->descend_sound_player->is_playing()) << "the sound stops with it";
    run_seconds(1.0);
    EXPECT_FLOAT_EQ(girder->position().y, GIRDER_AT.y + 120) << "and there it stays";
    // The girder now hangs at y 180: the ray from 160 to 185 must meet its solid, the one from 40
    // to 80 around the old place must not.
    EXPECT_TRUE(solid_between(GIRDER_AT.y + 100, GIRDER_AT.y + 125)) << "its solid came down with it";
    EXPECT_FALSE(solid_between(GIRDER_AT.y - 20, GIRDER_AT.y + 20)) << "and left where it hung";
    EXPECT_TRUE(girder->spikes_lethal());
    ASSERT_TRUE(shoot_beam(*girder));
    EXPECT_DOUBLE_EQ(girder->current_hp(), 29.0);
    girder->start();
    EXPECT_DOUBLE_EQ(girder->descended(), 120.0) << "a second start does nothing";
}

// Paused while it comes down, or already during its shake: it stays where it is, silent, with
// no per-frame work, and shots stop on it without cost.
TEST_F(SpikeGirderTest, TheHerosDeathPausesTheDescentAndItsSound) {
    // 2.0 s falls in the descent with the sound running, 0.2 s in the shake before the sound has
    // begun.
    for (const double paused_after : {2.0, 0.2}) {
        SpikeGirder* girder = place_girder();
        girder->start();
        run_seconds(paused_after);
        EXPECT_EQ(girder->descend_sound_player->is_playing(), paused_after > 1.0) << paused_after;
        girder->pause();
        const double at = girder->descended();
        // For the early pause this second runs past the moment the sound was due, so it also shows
        // that the pending start of the sound was called off.
        run_seconds(1.0);
        EXPECT_DOUBLE_EQ(girder->descended(), at) << paused_after;
        EXPECT_FALSE(girder->is_active());
        EXPECT_FALSE(girder->is_processing()) << paused_after;
        EXPECT_FALSE(girder->descend_sound_player->is_playing()) << paused_after;
        EXPECT_TRUE(shoot_beam(*girder)) << "shots still stop on it";
        EXPECT_DOUBLE_EQ(girder->current_hp(), 30.0) << "but cost nothing";
        girder->queue_free();
        run_frames(1);
    }
}

TEST_F(SpikeGirderTest, AtZeroItBurstsOnceIntoTwentyOnePiecesThatFallForThreeSecondsAndFreesTheWay) {
    SpikeGirder* girder = place_girder(GIRDER_AT, [](SpikeGirder& g) { g.max_hp = 3; });
    girder->start();
    run_seconds(1.0);
    // Of 3 health the first shot of 2 leaves 1; the second would give -1 and is held at 0.
    ASSERT_TRUE(shoot_beam(*girder, 2));
    EXPECT_EQ(bursts, 0);
    // Taken just before the last shot, so shakes from the start are not counted as the burst's.
    const int shakes_before = camera_shakes;
    ASSERT_TRUE(shoot_beam(*girder, 2));
    EXPECT_TRUE(girder->is_destroyed());
    EXPECT_DOUBLE_EQ(girder->current_hp(), 0.0) << "never below 0";
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(camera_shakes, shakes_before + 1);
    EXPECT_FALSE(girder->body->visible());
    EXPECT_FALSE(girder->indicator->visible());
    EXPECT_FALSE(girder->descend_sound_player->is_playing());
    EXPECT_EQ(debris_in_tree(), 21) << "14 pieces of girder, 2 + 5 of chain";
    EXPECT_TRUE(girder->solid_collision->disabled());
    EXPECT_FALSE(solid_between(0, 224)) << "the way is free";
    // With the hit area no longer monitorable and the kill area no longer monitoring, neither
    // shots nor the hero can be noticed through them.
    EXPECT_FALSE(girder->hit_area->monitorable());
    EXPECT_FALSE(girder->kill_area->monitoring());
    // The burst comes before the 120 px are done, so a descent left running would show as a
    // changed y.
    const float y = girder->position().y;
    run_seconds(1.0);
    EXPECT_FLOAT_EQ(girder->position().y, y) << "a burst girder moves no more";
    // Shots now fly through where it hung.
    auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileLaser::SCENE_PATH, tree->root()));
    shot->init(1, 300, {1, 0}, false);
    shot->set_global_position(girder->global_position() + Vec2{-60, -4});
    shot->prepare_for_use();
    // 30 frames at 300 px/s are 150 px: from 60 px left of the girder to 90 px right of it, past
    // the 60 px asked for below.
    run_frames(30);
    EXPECT_GT(shot->global_position().x, girder->global_position().x + 60) << "past it";
    EXPECT_EQ(bursts, 1);
    EXPECT_GT(debris_in_tree(), 0);
    // The second and the 30 frames above make 1.5 s since the burst, with pieces still there; this
    // completes the 3 s.
    run_seconds(1.5);
    EXPECT_EQ(debris_in_tree(), 0) << "every piece gone 3 s after the burst";
    EXPECT_EQ(bursts, 1);
}

TEST_F(SpikeGirderTest, ThePiecesFallUnderTheirGravityAndTheirLifetimeWaitsOutAPause) {
    auto* piece = place<GirderDebris>(GirderDebris::SCENE_PATH, {100, 100});
    // The second value is the spin in radians per second, so one second turns the piece by 2.0.
    piece->launch({30, -60}, 2.0f);
    run_seconds(1.0);
    EXPECT_NEAR(piece->position().x, 130, 0.01);
    // After 1 s at -60 px/s upward under 420 px/s^2 it has sunk about 150 px below its top.
    EXPECT_NEAR(piece->position().y, 100 - 60 + 210, 4.0);
    EXPECT_NEAR(piece->rotation(), 2.0, 1e-4);
    EXPECT_EQ(piece->z_index(), GirderDebris::DRAW_ORDER);
    // The piece frees itself when its time is up, so a weak reference is needed to ask whether it
    // still exists.
    engine::WeakRef<GirderDebris> alive(piece);
    tree->set_paused(true);
    // Only 2 s of its 3 s are left, so a lifetime that ran on during the pause would have ended
    // here.
    run_seconds(3.0);
    EXPECT_TRUE(alive.get()) << "paused: it waits";
    tree->set_paused(false);
    // Together with the first second this makes 3.1 s of unpaused time, just over the lifetime.
    run_seconds(2.1);
    EXPECT_FALSE(alive.get());
}

TEST_F(SpikeGirderTest, TheLeverIsUpAtFirstPulledByItsActivationAndUpAgainAfterAReset) {
    auto* lever = place<GrimshankLever>(GrimshankLever::SCENE_PATH, {20, 150});
    run_frames(1);
    EXPECT_EQ(lever->frame(), GrimshankLever::FRAME_UP);
    // The sprite sheet has two columns, one for the lever up and one for it pulled; activate() and
    // reset() switch between them.
    EXPECT_EQ(lever->hframes(), 2);
    lever->activate();
    EXPECT_EQ(lever->frame(), GrimshankLever::FRAME_PULLED);
    lever->reset();
    EXPECT_EQ(lever->frame(), GrimshankLever::FRAME_UP);
}

}  // namespace
}  // namespace game::testing
