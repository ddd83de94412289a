// The level-4 boss on its own in an empty tree (no arena): its attack bag, its laser's set-up
// geometry and hits, the laser sweep's shots, the bucket slam's chase, hits and health, the
// death's timing and what it clears, and a pause in each attack.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/bosses/level_4/boss_level_4.h"
#include "game/entities/bosses/level_4/boss_level_4_laser.h"
#include "game/entities/bosses/level_4/boss_level_4_shard.h"
#include "game/global/event_bus.h"
#include "game/global/game_names.h"
#include "game/global/player_damage_target.h"
#include "tests/game/game_fixture.h"
#include "tests/game/hero_hit.h"

namespace game::testing {
namespace {

using engine::Vec2;
using Attack = BossLevel4::Attack;

// Stands in for the hero's body: in the group "player", hit through PlayerDamageTarget.
class StandInHero : public engine::CharacterBody2D, public PlayerDamageTarget {
public:
    // The layer and the group are how the boss and its lasers can find this body. With a mask of 0
    // it looks for nothing itself, so hits come in through take_damage alone.
    StandInHero() : engine::CharacterBody2D("StandInHero") {
        create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({10, 20}));
        set_collision_layer(BossLevel4::HERO_LAYER);
        set_collision_mask(0);
        add_to_group(GameNames::GROUP_PLAYER);
    }
    void take_damage(double damage, Vec2 direction, double knockback, const std::string& source) override {
        hits.push_back({damage, direction, knockback, source});
    }
    std::vector<HeroHit> hits;
};

// Tests share one boss at a time through a raw pointer that the tree owns. After queue_free the
// pointer has to be replaced or set to null before the next use.
class BossLevel4Test : public GameFixture {
protected:
    void SetUp() override {
        start(false);
        // Counts the camera shakes announced on the event bus. The slam test reads them as impacts
        // and the death test expects exactly one.
        EventBus::instance()->camera_on_shake_start.connect([this] { ++shakes; });
    }
    // The boss's art, sounds and scenes are all found: nothing is warned about.
    void TearDown() override { EXPECT_TRUE(log.warnings().empty()) << log.warnings().front(); }
    // The boss on the floor line of the default arena, seeded, after its first frame.
    BossLevel4* place_boss(const std::function<void(BossLevel4&)>& before_ready = {}) {
        auto made = std::make_unique<BossLevel4>();
        made->set_position({384, 176});
        // The callback runs before the boss enters the tree, so switches such as the enabled
        // attacks or fast_test are already set when it becomes ready.
        if (before_ready) before_ready(*made);
        // Ownership moves to the tree here, and the member keeps a plain pointer for the tests.
        boss = tree->root()->add_child(std::move(made));
        // Seeded after the boss enters the tree but ahead of its first frame, so the draws made
        // while it runs repeat from one test run to the next.
        boss->rng.set_seed(4);
        run_frames(1);
        return boss;
    }
    // A boss that runs only `attack`, started and past its first pause.
    BossLevel4* boss_with_only(Attack attack) {
        // Each switch gets the result of its comparison, so for a real attack exactly one is true.
        // BUCKET_LOW, for example, leaves the other four false and the bag can offer nothing else.
        place_boss([attack](BossLevel4& b) {
            b.enable_laser_sweep = attack == Attack::LASER_SWEEP;
            b.enable_spin_laser = attack == Attack::SPIN_LASER;
            b.enable_bucket_low_sweep = attack == Attack::BUCKET_LOW;
            b.enable_bucket_high_sweep = attack == Attack::BUCKET_HIGH;
            b.enable_bucket_slam = attack == Attack::BUCKET_SLAM;
        });
        boss->start_battle();
        // Waits up to 200 frames, about 3.3 s, for the pause before the first attack to end.
        // EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(run_until([&] { return boss->current_attack == attack; }, 200));
        return boss;
    }
    BossLevel4Laser* laser(const std::string& scene = BossLevel4Laser::SCENE_PATH) {
        auto made = engine::SceneRegistry::instance().instantiate(scene);
        // The typed pointer is taken before the move, since `made` is empty afterwards. The tree
        // then owns the laser, so tests whose shot frees itself wrap the result in a WeakRef.
        auto* placed = dynamic_cast<BossLevel4Laser*>(made.get());
        tree->root()->add_child_node(std::move(made));
        return placed;
    }
    // Entries in active_lasers can outlive the laser they point to, so the size of the list is not
    // the number of live lasers; entries that have gone empty are skipped.
    int live_lasers() const {
        int count = 0;
        for (const auto& held : boss->active_lasers) count += held ? 1 : 0;
        return count;
    }
    // Captures from the construction of the fixture, before SetUp, so warnings logged during the
    // start also fail the check in TearDown.
    engine::ScopedLogCapture log;
    BossLevel4* boss = nullptr;
    int shakes = 0;
};

// ---- The attack bag ----

TEST_F(BossLevel4Test, EveryBagOfFiveDrawsHoldsEachAttackOnceAndTheBagRefillsOnlyWhenEmpty) {
    place_boss();
    bool repeat_across_bags = false;
    Attack last = Attack::NONE;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        boss->rng.set_seed(seed);
        // Drops what the previous seed left in the bag, so that the first draw under the new seed
        // has to refill it.
        boss->attack_bag.clear();
        std::vector<Attack> drawn;
        for (int bag = 0; bag < 4; ++bag) {
            std::set<Attack> seen;
            for (int i = 0; i < 5; ++i) {
                const Attack next = boss->pick_next_attack();
                if (i == 0 && next == last) repeat_across_bags = true;
                last = next;
                seen.insert(next);
                drawn.push_back(next);
            }
            // Five distinct values from five draws mean that nothing repeated. The empty bag
            // checked next shows that no refill came before the fifth draw.
            EXPECT_EQ(seen.size(), 5u) << "seed " << seed << " bag " << bag;
            EXPECT_TRUE(boss->attack_bag.empty());
            EXPECT_EQ(seen.count(Attack::NONE), 0u);
        }
    }
    EXPECT_TRUE(repeat_across_bags) << "the last of one bag may be the first of the next";
}

TEST_F(BossLevel4Test, TheBagHoldsOnlyTheEnabledAttacks) {
    // The switches are listed in the order in which the loop below assigns them. With all five
    // off, the expected draw is NONE rather than a leftover attack.
    struct Case {
        std::vector<bool> switches;  // sweep, spin, low, high, slam
        std::set<Attack> expected;
    };
    const std::vector<Case> cases{
        {{true, false, false, false, false}, {Attack::LASER_SWEEP}},
        {{false, false, false, false, true}, {Attack::BUCKET_SLAM}},
        {{false, true, true, false, false}, {Attack::SPIN_LASER, Attack::BUCKET_LOW}},
        {{false, false, false, false, false}, {Attack::NONE}},
    };
    place_boss();
    for (const Case& c : cases) {
        boss->enable_laser_sweep = c.switches[0];
        boss->enable_spin_laser = c.switches[1];
        boss->enable_bucket_low_sweep = c.switches[2];
        boss->enable_bucket_high_sweep = c.switches[3];
        boss->enable_bucket_slam = c.switches[4];
        // A refill reads the switches, so the bag is emptied to make the next draw see the new
        // ones.
        boss->attack_bag.clear();
        std::set<Attack> seen;
        // Twelve draws are six full bags of two or twelve bags of one, so each enabled attack must
        // turn up and a disabled one would show as an extra member of the set.
        for (int i = 0; i < 12; ++i) seen.insert(boss->pick_next_attack());
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(BossLevel4Test, WithOneAttackOnItRunsAfterEveryPause) {
    boss_with_only(Attack::BUCKET_LOW);
    // A bucket sweep lasts about 0.5 + 3.5 + 0.9 s; three of them with their pauses in 20 s.
    run_seconds(20);
    // Three sweeps of 4.9 s take 14.7 s, which leaves over 5 s for the pauses. The sweep already
    // begun inside boss_with_only counts too.
    EXPECT_GE(boss->attacks_started, 3);
    // The 20 s may end during a sweep or in the pause between two, so both states pass and a
    // different attack fails.
    EXPECT_EQ(boss->current_attack == Attack::NONE || boss->current_attack == Attack::BUCKET_LOW, true);
}

TEST_F(BossLevel4Test, WithAllAttacksOffTheBossIdlesAndCanStillBeKilled) {
    place_boss([](BossLevel4& b) {
        b.enable_laser_sweep = b.enable_spin_laser = b.enable_bucket_low_sweep = b.enable_bucket_high_sweep =
            b.enable_bucket_slam = false;
    });
    boss->start_battle();
    // Seven seconds is more than twice the 200 frames that boss_with_only allows for a first
    // attack, so an attack that was going to start would have done so.
    run_seconds(7);
    EXPECT_EQ(boss->attacks_started, 0);
    EXPECT_EQ(boss->state_label(), "Idle");
    boss->take_damage(500, {1, 0});
    EXPECT_TRUE(boss->is_dead);
}

// ---- The laser ----

TEST_F(BossLevel4Test, ABeamCoversTheSegmentBetweenItsPointsInEveryDirection) {
    struct Case {
        Vec2 direction;
        float length;
    };
    // Keeps the diagonals at unit length, so that direction times length is exactly `length`
    // pixels away, as with the straight directions.
    const float diag = static_cast<float>(M_SQRT1_2);
    std::vector<Case> cases;
    for (Vec2 direction : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{diag, diag}, Vec2{-diag, diag}}) {
        for (float length : {0.0f, 16.0f, 40.0f, 200.0f}) cases.push_back({direction, length});
    }
    // One beam serves all the cases, so each set-up must also overwrite the size, turn and scale
    // left by the one before.
    BossLevel4Laser* beam = laser();
    run_frames(1);
    const Vec2 start{100, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction.x << "," << c.direction.y << " length " << c.length);
        beam->setup_between(start, start + c.direction * c.length, 7.0, true);
        EXPECT_EQ(beam->global_position(), start);
        const engine::Shape2D& box = beam->collision_shape->shape();
        // A length of 0 still gives a box 1 px long, while 40 gives 40. The thickness stays at the
        // 7 px passed in.
        EXPECT_NEAR(box.size().x, std::max(c.length, 1.0f), 1e-3);
        EXPECT_NEAR(box.size().y, 7.0, 1e-3);
        // The box is centred halfway along the beam, so it begins at the laser's origin: at length
        // 40 the centre is at 20 and the box covers 0 to 40.
        EXPECT_NEAR(beam->collision_shape->position().x, c.length / 2, 1e-3);
        // The scale is 1 at 16 px, so 40 px gives 2.5 and 200 px gives 12.5; length 0 stops at the
        // lower limit of 0.1. The sprite is turned a quarter, so its y scale runs along the beam.
        EXPECT_NEAR(beam->beam_sprite->scale().y, std::max(c.length / 16, 0.1f), 1e-4);
        EXPECT_NEAR(beam->beam_sprite->rotation(), -M_PI / 2, 1e-5);
        EXPECT_NEAR(beam->impact_animator->position().x, c.length, 1e-3);
        EXPECT_TRUE(beam->impact_animator->visible());
        if (c.length > 0) {
            // The far end of the box, turned with the laser, lands on the end point.
            const Vec2 far = beam->to_global({c.length, 0});
            EXPECT_NEAR(far.x, start.x + c.direction.x * c.length, 1e-2);
            EXPECT_NEAR(far.y, start.y + c.direction.y * c.length, 1e-2);
        } else {
            // Two equal points have no direction, so the rotation must go back to 0. The
            // zero-length case for {0, 1}, for instance, follows a 200 px beam pointing left,
            // which had left the laser turned half round.
            EXPECT_NEAR(beam->rotation(), 0.0, 1e-6);
        }
    }
    // The last argument decides whether the impact shows. The earlier cases left it visible, so
    // this call also proves that it can be hidden again.
    beam->setup_between(start, start + Vec2{30, 0}, 6.0, false);
    EXPECT_FALSE(beam->impact_animator->visible());
    EXPECT_FALSE(beam->is_projectile());
}

TEST_F(BossLevel4Test, AShotFallsToItsFloorLineBurstsAndIsFreed) {
    struct Case {
        float start_y;
        int frames_to_stop;  // frames until it stops (0: in its first frame)
    };
    // 480 px/s is 8 px a frame.
    const std::vector<Case> cases{{176, 0}, {190, 0}, {160, 1}, {96, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_y);
        // The shot frees itself after its burst, so it is held weakly, and the loop below tests
        // the reference before it calls is_active.
        engine::WeakRef<BossLevel4Laser> shot(laser());
        shot->setup_projectile({300, c.start_y}, 480, 176, 6);
        // A shot's box stands upright, 6 px wide and 16 px high, whereas a beam from setup_between
        // has its length along x.
        EXPECT_NEAR(shot->collision_shape->shape().size().x, 6, 1e-4);
        EXPECT_NEAR(shot->collision_shape->shape().size().y, 16, 1e-4);
        int frames = 0;
        while (shot && shot->is_active() && frames < 60) {
            run_frames(1);
            ++frames;
        }
        // The frame in which it stops is counted by the loop, hence the minus one. From 96 the 80
        // px to the line take ten steps of 8 px, so nine frames pass before the one that stops it.
        EXPECT_EQ(frames - 1, c.frames_to_stop);
        ASSERT_TRUE(shot);
        // The shot is set exactly on the line even when it started below it, as from 190.
        EXPECT_FLOAT_EQ(shot->global_position().y, 176.0f);
        EXPECT_FALSE(shot->beam_sprite->visible());
        shot->stop_with_impact();  // a second stop does nothing
        EXPECT_TRUE(run_until([&] { return !shot; }, 60)) << "freed after its burst";
    }
}

TEST_F(BossLevel4Test, ALaserHurtsTheHeroAwayFromItsOriginAndAShotFallsOnThroughHim) {
    // The expected directions have length 1: {0.958, -0.287} is {1, -0.3} normalised. Y grows
    // downwards, so a negative y pushes the hero up; a hero straight under the shot is pushed up
    // alone, and 4 px to either side mirrors the x part.
    struct Case {
        float hero_x;
        Vec2 direction;
    };
    const std::vector<Case> cases{{300, {0, -1}}, {304, {0.958f, -0.287f}}, {296, {-0.958f, -0.287f}}};
    for (const Case& c : cases) {
        auto* hero = tree->root()->create_child<StandInHero>();
        hero->set_global_position({c.hero_x, 150});
        engine::WeakRef<BossLevel4Laser> shot(laser());
        shot->damage = 3;
        shot->knockback = 180;
        shot->setup_projectile({300, 100}, 480, 176, 6);
        // Twelve frames cover 96 px, more than the 76 px from 100 to the floor line, so the whole
        // fall has passed. Exactly one hit therefore means that the shot does not hurt him again
        // while it falls through him.
        run_frames(12);
        ASSERT_EQ(hero->hits.size(), 1u) << c.hero_x;
        EXPECT_EQ(hero->hits[0].source, "boss_4_laser");
        EXPECT_EQ(hero->hits[0].damage, 3);
        EXPECT_EQ(hero->hits[0].knockback, 180);
        EXPECT_NEAR(hero->hits[0].direction.x, c.direction.x, 2e-3);
        EXPECT_NEAR(hero->hits[0].direction.y, c.direction.y, 2e-3);
        // Removes this hero, so that the next case has one target and its hit count starts from an
        // empty list.
        hero->queue_free();
        run_until([&] { return !shot; }, 60);
    }
}

// ---- Shards ----

TEST_F(BossLevel4Test, AShardFallsDriftsSpinsFadesAndIsFreedAfterItsLife) {
    auto made = engine::SceneRegistry::instance().instantiate(BossLevel4Shard::SCENE_PATH);
    auto* shard = dynamic_cast<BossLevel4Shard*>(made.get());
    ASSERT_TRUE(shard);
    // The speeds and the position are set before the shard enters the tree, so they hold from its
    // first frame.
    shard->fall_speed = 120;
    shard->drift_speed = -12;
    shard->rotation_speed = 3;
    shard->set_position({100, 0});
    engine::WeakRef<BossLevel4Shard> held(shard);
    tree->root()->add_child_node(std::move(made));
    run_seconds(1);
    EXPECT_EQ(shard->z_index(), BossLevel4Shard::Z_INDEX);
    // After 1 s at 120 px/s down and 12 px/s to the left, the shard has gone from {100, 0} to
    // about {88, 120}, turned by 3 radians. The tolerances absorb a frame or so of difference.
    EXPECT_NEAR(shard->position().y, 120, 3);
    EXPECT_NEAR(shard->position().x, 88, 1);
    EXPECT_NEAR(shard->rotation(), 3, 0.1);
    // This brings the total to 2.5 s, when the shard must still exist but be partly faded; the
    // next 0.2 s take it past the end of its life.
    run_seconds(1.5);
    ASSERT_TRUE(held);
    EXPECT_LT(shard->modulate().a, 1.0f);
    run_seconds(0.2);
    EXPECT_FALSE(held) << "freed 2.65 s after it was made";
}

// ---- The laser sweep ----

TEST_F(BossLevel4Test, SweepShotsComeEveryIntervalAndNeverInsideTheSafeStripOfAPass) {
    boss_with_only(Attack::LASER_SWEEP);
    struct Shot {
        float x;
        bool moving_right;
    };
    std::vector<Shot> shots;
    // Index of the first entry not yet read. Reading each shot once in this way relies on
    // active_lasers growing at its end while the sweep runs, even when older shots are gone.
    size_t seen = 0;
    float last_hand_x = boss->right_hand->global_position().x;
    bool moving_right = true;
    while (boss->current_attack == Attack::LASER_SWEEP) {
        run_frames(1);
        const float hand_x = boss->right_hand->global_position().x;
        // The pass is told from the hand's movement. A frame in which the hand stands still keeps
        // the last direction, so a shot fired then is still counted to its pass.
        if (hand_x != last_hand_x) moving_right = hand_x > last_hand_x;
        last_hand_x = hand_x;
        for (; seen < boss->active_lasers.size(); ++seen) {
            if (BossLevel4Laser* shot = boss->active_lasers[seen].get()) shots.push_back({shot->global_position().x, moving_right});
        }
        // Ends the test after 1800 frames of the tree, 30 s, instead of looping on if the attack
        // never finishes.
        ASSERT_LT(tree->process_frames(), 60u * 30) << "the sweep ends";
    }
    ASSERT_FALSE(shots.empty());
    std::map<bool, int> per_pass;
    for (const Shot& shot : shots) {
        ++per_pass[shot.moving_right];
        // The safe strip lies at the end of the pass: moving right, shots must stay left of 464,
        // and moving left, right of 304. At the start of a pass the hand may fire even outside the
        // limits.
        if (shot.moving_right) EXPECT_LT(shot.x, 512 - 48) << "no shot on the last 48 px before the right limit";
        else EXPECT_GT(shot.x, 256 + 48) << "no shot on the last 48 px before the left limit";
    }
    // The first shot of the first pass (right to left) comes where it starts, 26 px outside.
    EXPECT_NEAR(shots.front().x, 512 + 26, 1.5);
    // A pass of 308 px fires over all but the 26 px overshoot and the 48 px strip at its end:
    // 234 px at 56 px/s, a shot every 8 frames (the first frame past 0.12 s).
    const double firing_sec = 234.0 / 56.0;
    // 234 px at 56 px/s take about 4.18 s, which holds 31.3 intervals of 8 frames and rounds up to
    // 32 shots. One more or less is accepted for each pass.
    const int expected = static_cast<int>(std::ceil(firing_sec / (8.0 / 60.0)));
    EXPECT_NEAR(per_pass[false], expected, 1);
    EXPECT_NEAR(per_pass[true], expected, 1);
}

TEST_F(BossLevel4Test, TheSweepRagesAtSeventyPercentHealth) {
    place_boss();
    // Comes before the cases because starting the battle resets the health to full.
    boss->start_battle();
    struct Case {
        int hp;
        double clock;
        double speed;
    };
    // Seventy percent of 120 is 84, so 85 is still calm and stays at 56 whatever the clock says.
    // In rage the speed climbs evenly from 56 to 140 over 1.8 s, giving 98 at 0.9 s, and then
    // holds.
    const std::vector<Case> cases{{85, 0.0, 56}, {85, 5.0, 56}, {84, 0.0, 56}, {84, 0.9, 98}, {84, 1.8, 140}, {10, 9.0, 140}};
    for (const Case& c : cases) {
        boss->current_hp = c.hp;
        EXPECT_EQ(boss->is_sweep_in_rage_mode(), c.hp <= 84) << c.hp;
        EXPECT_NEAR(boss->current_sweep_speed(c.clock), c.speed, 1e-9) << c.hp << " at " << c.clock;
    }
}

// ---- The bucket slam ----

TEST_F(BossLevel4Test, TheSlamComesAfterTheChaseTimesOutOrTheHeroGathersHisTimeInside) {
    // A slam_count of 0 still gives one slam. The first impact is expected at 5.94 s when the
    // chase times out and at 2.94 s when the hero stays under the bucket.
    struct Case {
        int slam_count;
        bool hero_under_bucket;
        int slams;
        double first_slam_sec;  // from the start of the attack
    };
    // Approach 0.6 s, one physics step, then 5 s of chase or 2 s under the bucket; 0.34 s of
    // wind-up and drop.
    const std::vector<Case> cases{{0, false, 1, 0.6 + 5.0 + 0.34}, {1, false, 1, 0.6 + 5.0 + 0.34}, {2, false, 2, 0.6 + 5.0 + 0.34},
                                  {1, true, 1, 0.6 + 2.0 + 0.34}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "count " << c.slam_count << " hero " << c.hero_under_bucket);
        if (boss) boss->queue_free();
        run_frames(1);
        StandInHero* hero = nullptr;
        if (c.hero_under_bucket) {
            hero = tree->root()->create_child<StandInHero>();
            // The hero stands at the boss's own x of 384 and never moves, so the bucket can stay
            // over him while his 2 s add up.
            hero->set_global_position({384, 166});
        }
        boss_with_only(Attack::BUCKET_SLAM);
        // Set once the attack has begun; the 0.6 s approach and the chase still lie ahead, so it
        // is in place before the first slam. The shakes are cleared next to drop those of the
        // previous case.
        boss->slam_count = c.slam_count;
        shakes = 0;
        const uint64_t start = tree->process_frames();
        double first = -1;
        while (boss->current_attack == Attack::BUCKET_SLAM && tree->process_frames() - start < 60 * 20) {
            run_frames(1);
            // Keeps the time of the first shake alone, as a second slam finds `first` already set.
            // It stays at -1 if no slam comes, which fails the time check.
            if (shakes > 0 && first < 0) first = (tree->process_frames() - start) / 60.0;
        }
        EXPECT_EQ(shakes, c.slams);
        EXPECT_NEAR(first, c.first_slam_sec, 0.1);
        if (hero) hero->queue_free();
        boss->queue_free();
        // The boss has been queued for deletion, so the pointer is cleared to keep the next pass
        // from calling queue_free on it again.
        boss = nullptr;
        run_frames(1);
    }
}

// ---- Hits, health and death ----

TEST_F(BossLevel4Test, HitsCountOnlyInBattleAndHealthStopsAtZeroWithOneDeath) {
    place_boss();
    boss->take_damage(10, {1, 0});
    EXPECT_EQ(boss->current_hp, 120) << "hidden and invulnerable before the battle";
    // A value below full health makes the reset visible: without it the battle would begin at 50.
    boss->current_hp = 50;
    boss->start_battle();
    EXPECT_EQ(boss->current_hp, 120) << "the battle starts at full health";
    boss->take_damage(7, {1, 0});
    EXPECT_EQ(boss->current_hp, 113);
    int deaths = 0;
    boss->boss_dead.connect([&deaths] { ++deaths; });
    boss->take_damage(500, {1, 0});
    // The first large hit would take 113 down to -387, but health stops at 0. The second lands on
    // a dead boss and must not begin another death.
    boss->take_damage(500, {1, 0});
    EXPECT_EQ(boss->current_hp, 0);
    // Four seconds outlast the death of about 3 s, so a second boss_dead signal would have time to
    // arrive.
    run_seconds(4);
    EXPECT_EQ(deaths, 1);
    boss->start_battle();
    EXPECT_FALSE(boss->active) << "no battle after death";
}

TEST_F(BossLevel4Test, FastTestKillsWithTheFirstHit) {
    place_boss([](BossLevel4& b) { b.fast_test = true; });
    boss->start_battle();
    // One point of damage against 120 health would leave a normal boss alive, so the death comes
    // from the fast_test switch.
    boss->take_damage(1, {1, 0});
    EXPECT_TRUE(boss->is_dead);
}

TEST_F(BossLevel4Test, DeathClearsTheLasersThrowsTheHandsOffAndEndsAfterItsTiming) {
    boss_with_only(Attack::LASER_SWEEP);
    // Waits until several lasers are live, so that the clearing checked below has something to
    // remove.
    ASSERT_TRUE(run_until([&] { return live_lasers() > 2; }, 600));
    // The hands are freed during the test, so they are held weakly and read through these
    // references rather than through the boss.
    engine::WeakRef<engine::Area2D> right(boss->right_hand), left(boss->left_hand);
    const float right_x = right->global_position().x, left_x = left->global_position().x;
    bool dead = false;
    boss->boss_dead.connect([&dead] { dead = true; });
    boss->take_damage(1000, {1, 0});
    // No frame runs between the hit and this check, so take_damage itself must clear the lasers
    // and not leave it to a later step.
    EXPECT_EQ(live_lasers(), 0);
    EXPECT_EQ(boss->state_label(), "Dead");
    run_frames(1);
    const uint64_t start = tree->process_frames();
    run_frames(30);
    EXPECT_GT(right->global_position().x, right_x);
    EXPECT_LT(left->global_position().x, left_x);
    // The hands keep falling while the game is paused.
    tree->set_paused(true);
    const float paused_y = right->global_position().y;
    run_frames(10);
    // The positions are compared within the pause itself, so a hand that stopped with the rest of
    // the game would fail here.
    EXPECT_GT(right->global_position().y, paused_y);
    tree->set_paused(false);
    ASSERT_TRUE(run_until([&] { return dead; }, 400));
    // The frame counter also runs during the pause, so its 10 frames are taken off. The added
    // frame is the one that ran between the fatal hit and the reading of `start`.
    const double took = (tree->process_frames() - start + 1) / 60.0 - 10.0 / 60.0;
    // Each 0.12 s wait ends in the first frame past it (8 frames), so the ten explosions take
    // 1.33 s at 60 frames a second.
    EXPECT_NEAR(took, 2.86 + 10 * (8.0 / 60 - 0.12), 0.05) << "1.2 s of explosions, 1.4 s of fall, 0.26 s of bounce";
    EXPECT_NEAR(boss->head->position().y, -26, 0.5) << "the head rests 26 px above the floor line";
    EXPECT_EQ(shakes, 1);
    // The hands outlast the boss_dead signal, so their removal gets a wait of its own, up to 5 s.
    EXPECT_TRUE(run_until([&] { return !right && !left; }, 300)) << "the hands are freed below the floor";
}

// ---- Pause ----

TEST_F(BossLevel4Test, PausedInEachAttackNothingChanges) {
    for (Attack attack : {Attack::LASER_SWEEP, Attack::SPIN_LASER, Attack::BUCKET_LOW, Attack::BUCKET_HIGH, Attack::BUCKET_SLAM}) {
        SCOPED_TRACE(static_cast<int>(attack));
        if (boss) boss->queue_free();
        run_frames(1);
        boss_with_only(attack);
        run_seconds(1.7);
        // The defaulted comparison checks each member for exact equality, floats included, so even
        // a tiny movement during the pause counts as a change.
        struct Snapshot {
            Vec2 right, left, head;
            float right_turn, left_turn;
            int lasers;
            std::string label;
            bool operator==(const Snapshot&) const = default;
        };
        auto snapshot = [&] {
            return Snapshot{boss->right_hand->position(), boss->left_hand->position(), boss->head->position(),
                            boss->right_hand->rotation(), boss->left_hand->rotation(), live_lasers(), boss->state_label()};
        };
        const Snapshot before = snapshot();
        tree->set_paused(true);
        run_seconds(5);
        EXPECT_TRUE(snapshot() == before);
        tree->set_paused(false);
        run_seconds(0.5);
        // Guards the check above: if the compared values did not move during the attack at all,
        // the pause would seem to work without proving anything.
        EXPECT_FALSE(snapshot() == before) << "it goes on after the pause";
        boss->queue_free();
        boss = nullptr;
        // Lets the queued deletion take place before the next attack gets a new boss.
        run_frames(1);
    }
}

}  // namespace
}  // namespace game::testing
