// The enemy base: hits, health, death once, the kill report and the hero's kill credit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_library.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/static_body_2d.h"
#include "engine/scene/scene_registry.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/visible_on_screen_notifier_2d.h"
#include "game/entities/enemy/enemy.h"
#include "game/entities/enemy/enemy_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/global/game_names.h"
#include "game/global/player_damage_target.h"
#include "game/global/event_bus.h"
#include "game/global/object_tag.h"
#include "tests/game/entities/enemy/enemy_fixture.h"
#include "tests/game/game_fixture.h"
#include "tests/game/hero_hit.h"

namespace game::testing {
namespace {

using engine::Vec2;

constexpr uint32_t HERO_LAYER = 1u << 1;

// Stands in for the hero's body: in the group "player", hit through PlayerDamageTarget.
class HeroBody : public engine::CharacterBody2D, public PlayerDamageTarget {
public:
    HeroBody() : engine::CharacterBody2D("HeroBody") {
        create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({8, 8}));
        set_collision_layer(HERO_LAYER);
        // With an empty mask the body collides with nothing by itself and stays where a test puts
        // it; the enemy's area still finds it by its layer.
        set_collision_mask(0);
        add_to_group(GameNames::GROUP_PLAYER);
    }
    // Records the call and nothing else. No health and no invulnerable time hide a hit, so the
    // size of `hits` is the number of times the enemy struck.
    void take_damage(double damage, Vec2 direction, double knockback, const std::string& source) override {
        hits.push_back({damage, direction, knockback, source});
    }
    std::vector<HeroHit> hits;
};

// The smallest enemy kind: a sprite, a detection area and an on-screen notifier.
class Walker : public Enemy {
public:
    // The members point at child nodes that the tree owns. They are set in the constructor, before
    // the enemy's first frame, and no hurt sound is given.
    Walker() : Enemy("Walker") {
        health = 3;
        sprite = create_child<engine::AnimatedSprite2D>("AnimatedSprite2D");
        detection_area = create_child<engine::Area2D>("DetectionArea");
        detection_area->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({10, 10}));
        detection_area->set_collision_mask(HERO_LAYER);
        screen_notifier = create_child<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
        // Bits 0 and 2, which leaves out HERO_LAYER (bit 1): the walker's body does not bump into
        // the hero. It is not zero, so the death test can see it being cleared.
        set_collision_mask(0b101);
    }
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
    // Sets the fixture's own counter and the engine's clock together, in microseconds: 50,000 ms
    // becomes 50,000,000. No frame runs, so timers that count frames do not move.
    void set_clock_msec(uint64_t msec) {
        clock_usec = msec * 1000;
        engine::OS::set_manual_ticks_usec(clock_usec);
    }
    Walker* walker = nullptr;
    std::vector<std::string> kills;
};

TEST_F(EnemyTest, DetectionAreaIsTaggedWithTheEnemy) {
    // Walker's constructor sets no tag, so this one comes from the enemy base.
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
    // Starting from health 3: 1 leaves 2, 0 and -4 change nothing (a negative hit does not heal),
    // and another 1 leaves 1.
    const Hit hits[] = {{1, 2, true}, {0, 2, false}, {-4, 2, false}, {1, 1, true}};
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.damage);
        walker->take_damage(hit.damage, {1, 0});
        EXPECT_EQ(walker->current_health, hit.health_after);
        EXPECT_EQ(walker->sprite->flash() > 0, hit.flashed);
        // Longer than the flash lasts, so the next row sees only a flash of its own hit.
        run_seconds(0.2);
        EXPECT_EQ(walker->sprite->flash(), 0.0f) << "the flash is short";
        EXPECT_FALSE(walker->is_dead);
    }
    // Five damage on 1 health stops at 0. The throw takes its x from direction times knockback, -1
    // * 40 = -40, and its y from the fixed jump; the direction's own 0.5 is not used.
    walker->take_damage(5, {-1, 0.5f}, 40);
    EXPECT_EQ(walker->current_health, 0) << "never below 0";
    EXPECT_TRUE(walker->is_dead);
    EXPECT_EQ(walker->velocity, Vec2(-40, Enemy::DEAD_JUMP_VELOCITY));
    // A hit to the right would turn the throw round if it counted. No frame runs in between, so
    // gravity cannot blur the comparison.
    walker->take_damage(5, {1, 0});
    EXPECT_EQ(walker->velocity, Vec2(-40, Enemy::DEAD_JUMP_VELOCITY)) << "hits on a dead enemy are ignored";
}

TEST_F(EnemyTest, DiesOnceReportsTheKillAndGoesAfterThreeSeconds) {
    // Weak references tell when the nodes are gone without touching freed memory.
    engine::WeakRef<engine::Node> area = walker->detection_area;
    engine::WeakRef<Walker> ref = walker;
    walker->dead({30, -150});
    // The opposite throw shows which call won: x stays 30, and the kill is reported once.
    walker->dead({-30, -150});
    EXPECT_EQ(kills, std::vector<std::string>{"Walker"});
    EXPECT_EQ(walker->velocity, Vec2(30, -150));
    EXPECT_EQ(walker->collision_mask(), 0u);
    EXPECT_EQ(walker->z_index(), Enemy::Z_INDEX_DEAD);
    run_frames(1);
    EXPECT_FALSE(area);
    EXPECT_EQ(walker->detection_area, nullptr);
    // Together with the frame above this is just under 3 s; the next 0.2 s carry it past the end.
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
        // The flag touches the report alone; the enemy dies in both passes.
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
    // The notifier learns of the new position during a frame, so without this one the walker would
    // still count as on screen.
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
    // The limit is inclusive: 52,000 - 50,000 = 2000 ms is still credited, one millisecond more is
    // not.
    const std::pair<uint64_t, bool> checks[] = {{50'000, true}, {52'000, true}, {52'001, false}};
    for (const auto& [now, credited] : checks) {
        set_clock_msec(now);
        EXPECT_EQ(walker->was_recently_damaged_by_player(), credited) << now;
    }
    walker->take_damage(1, {1, 0});
    EXPECT_TRUE(walker->was_recently_damaged_by_player()) << "a new hit renews the credit";
}

TEST_F(EnemyTest, TelemetryNameIsTheSceneFilesBaseNameElseTheNodeName) {
    // Made with create_child(), the walker has no scene path, so the node's name steps in. The
    // same name appears in the kill report and as the source of contact hits.
    EXPECT_EQ(walker->telemetry_name(), "Walker");
    walker->set_scene_file_path("entities/enemy/snarvel_shooter/snarvel_shooter");
    EXPECT_EQ(walker->telemetry_name(), "snarvel_shooter");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

using engine::Vec2;

TEST_F(EnemyTest, RefusedHitsChangeNothingAndRecordNoHitTime) {
    struct Case {
        const char* what;
        std::function<void(Walker*)> setup;
    };
    // set_dead() marks the enemy dead without the throw that dead() gives, so any sideways speed
    // found later would have to come from the refused hit.
    const Case cases[] = {
        {"off screen", [](Walker* w) { w->set_position({1000, 100}); }},
        {"dead", [](Walker* w) { w->set_dead(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* other = tree->root()->create_child<Walker>();
        other->set_position({100, 100});
        run_frames(1);
        c.setup(other);
        // Lets the notifier take in a move off screen before the hit arrives.
        run_frames(1);
        other->take_damage(2, {1, 0});
        EXPECT_EQ(other->current_health, 3);
        EXPECT_FALSE(other->was_recently_damaged_by_player());
        EXPECT_EQ(other->sprite->flash(), 0.0f);
        // Only x is compared, so a fall of the dead one does not matter.
        EXPECT_EQ(other->velocity.x, 0.0f) << "not thrown";
        other->queue_free();
    }
}

TEST_F(EnemyTest, AZeroDamageHitSoundsAndCountsForTheKillCreditButNeitherHurtsNorFlashes) {
    walker->hurt_sound = engine::AudioLibrary::get().load(Enemy::HIT_SOUND);
    ASSERT_NE(walker->hurt_sound, nullptr);
    walker->take_damage(0, {1, 0});
    EXPECT_TRUE(clip_playing(walker->hurt_sound));
    EXPECT_TRUE(walker->was_recently_damaged_by_player());
    EXPECT_EQ(walker->current_health, 3);
    EXPECT_EQ(walker->sprite->flash(), 0.0f);
    // Gives the first sound time to end. clip_playing() compares clips, not enemies, and both
    // walkers share this one, so a sound still running would look like one from the refused hit.
    run_seconds(0.5);
    auto* other = tree->root()->create_child<Walker>();
    other->hurt_sound = walker->hurt_sound;
    other->set_position({1000, 100});
    run_frames(1);
    other->take_damage(1, {1, 0});
    EXPECT_FALSE(clip_playing(other->hurt_sound)) << "a refused hit is silent";
}

TEST_F(EnemyTest, AHitFlashesFromFullDownOverATenthOfASecond) {
    walker->take_damage(1, {1, 0});
    EXPECT_EQ(walker->sprite->flash(), 1.0f);
    // At 60 frames a second, 3 frames are 0.05 s, about half way down; the 4 after them make 7,
    // about 0.117 s, just past the end.
    run_frames(3);
    EXPECT_GT(walker->sprite->flash(), 0.0f);
    EXPECT_LT(walker->sprite->flash(), 1.0f);
    run_frames(4);
    EXPECT_EQ(walker->sprite->flash(), 0.0f);
}

TEST_F(EnemyTest, KillZoneCreditFollowsTheLastHit) {
    struct Case {
        const char* what;
        int64_t hit_before_msec;  // -1: never hit
        bool reported;
    };
    const Case cases[] = {{"1.5 s after a hit", 1500, true}, {"2.5 s after a hit", 2500, false}, {"never hit", -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kills.clear();
        // A new walker for each case, because death and the time of the last hit stay with an
        // enemy.
        auto* other = tree->root()->create_child<Walker>();
        other->set_position({60, 60});
        run_frames(1);
        set_clock_msec(100'000);
        if (c.hit_before_msec >= 0) other->take_damage(1, {1, 0});
        // The -1 of "never hit" is raised to 0 before the cast, which would otherwise turn it into
        // a huge unsigned number. For 1500 the clock goes from 100,000 to 101,500 ms.
        set_clock_msec(100'000 + static_cast<uint64_t>(std::max<int64_t>(c.hit_before_msec, 0)));
        // What a kill zone does with an enemy pushed into it.
        other->counts_as_player_kill = other->was_recently_damaged_by_player();
        // Called directly, so the enemy dies whatever its health and credit; only the report
        // depends on the flag set above.
        other->dead({0, -200});
        EXPECT_TRUE(other->is_dead);
        EXPECT_EQ(kills.size(), c.reported ? 1u : 0u);
    }
}

TEST_F(EnemyTest, TheCorpseFallsThroughFloorsAt500PxPerSecondSquared) {
    auto* floor = tree->root()->create_child<engine::StaticBody2D>("Floor");
    floor->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({200, 16}));
    // Its centre is at y 120 and it is 16 high, so it spans y 112 to 128, right below the walker
    // at y 100.
    floor->set_position({100, 120});
    walker->velocity = {};
    walker->dead({0, -150});
    EXPECT_EQ(walker->collision_layer(), 0u);
    run_seconds(1.0);
    // After 1 s: -150 + 500 * 1 = 350. One frame adds about 8, so a tolerance of 10 forgives a
    // frame more or less.
    EXPECT_NEAR(walker->velocity.y, -150 + 500, 10);
    run_seconds(0.5);
    // Below the floor's underside at 128, so the corpse has passed through it and does not lie on
    // top.
    EXPECT_GT(walker->position().y, 130) << "nothing holds a corpse up";
}

class ContactTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        hero = tree->root()->create_child<HeroBody>();
        // Far from the walker's area and beyond the view's right edge, so a test starts without
        // contact and moves the hero in itself.
        hero->set_position({300, 100});
        run_frames(1);
    }
    HeroBody* hero = nullptr;
};

TEST_F(ContactTest, TheHeroIsHitAtOnceThenEveryTenthOfASecondWhileInside) {
    std::vector<engine::Node2D*> signalled;
    walker->on_body_damage.connect([&](engine::Node2D* target) { signalled.push_back(target); });
    // The walker's area reaches from x 95 to 105 and the hero, 8 wide, from 104 to 112: they
    // overlap by 1 px.
    hero->set_position({108, 100});
    run_frames(1);
    ASSERT_EQ(hero->hits.size(), 1u) << "the first touch hits at once";
    EXPECT_EQ(hero->hits[0].damage, 2);
    EXPECT_EQ(hero->hits[0].direction, Vec2(1, 0));
    EXPECT_EQ(hero->hits[0].knockback, 160);
    EXPECT_EQ(hero->hits[0].source, "Walker");
    EXPECT_EQ(signalled, std::vector<engine::Node2D*>{hero});
    // Five frames after the hit are about 0.083 s, still inside the cooldown; the sixth completes
    // 0.1 s.
    run_frames(5);
    EXPECT_EQ(hero->hits.size(), 1u) << "cooling down";
    run_frames(1);
    EXPECT_EQ(hero->hits.size(), 2u) << "0.1 s later";
    hero->set_position({300, 100});
    // Long enough for ten more hits, had the hero still counted as inside.
    run_seconds(1.0);
    EXPECT_EQ(hero->hits.size(), 2u) << "left the area";
    EXPECT_FALSE(walker->is_player_inside);
}

TEST_F(ContactTest, DeadOrOffScreenEnemiesDealNoContactHits) {
    // Called directly, without an overlap, so the checks inside body_damage() itself are what is
    // tested.
    walker->body_damage(hero);
    EXPECT_EQ(hero->hits.size(), 1u);
    // Ends the cooldown of the first hit; otherwise the next call could be refused for that reason
    // and not for being off screen.
    walker->inside_timer = 0;
    walker->set_position({1000, 100});
    run_frames(1);
    walker->body_damage(hero);
    EXPECT_EQ(hero->hits.size(), 1u) << "off screen";
    walker->set_position({100, 100});
    run_frames(1);
    walker->set_dead(true);
    walker->body_damage(hero);
    EXPECT_EQ(hero->hits.size(), 1u) << "dead";
}

TEST_F(EnemyTest, OffScreenSleepWaitsTwoSecondsOnlyForAMovingEnemy) {
    struct Case {
        const char* what;
        Vec2 velocity;
        double awake_for_sec;
    };
    // The creeping row shows that a tiny speed counts as standing: at 0.5 the enemy sleeps as
    // quickly as at 0.
    const Case cases[] = {{"standing", {}, 0.0}, {"creeping", {0.5f, 0}, 0.0}, {"moving", {40, 0}, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        walker->set_position({100, 100});
        run_frames(1);
        ASSERT_FALSE(walker->is_asleep());
        walker->velocity = c.velocity;
        walker->set_position({1000, 100});
        run_frames(1);
        if (c.awake_for_sec > 0) {
            // With the frame above, about 1.9 s off screen; the 0.2 s below take it past the 2 s
            // delay. The rows with 0 skip this and must be asleep after that single frame.
            run_seconds(c.awake_for_sec - 0.1);
            EXPECT_FALSE(walker->is_asleep()) << "runs on";
            EXPECT_TRUE(walker->is_processing());
            run_seconds(0.2);
        }
        EXPECT_TRUE(walker->is_asleep());
        EXPECT_FALSE(walker->is_processing());
        EXPECT_FALSE(walker->is_physics_processing());
        walker->set_position({100, 100});
        // Waking cannot depend on the enemy's own processing, which is off while it sleeps; one
        // frame back in view has to be enough.
        run_frames(1);
        EXPECT_FALSE(walker->is_asleep()) << "coming back wakes it";
        EXPECT_TRUE(walker->is_physics_processing());
    }
}

TEST_F(EnemyTest, AMovingEnemyBackOnScreenBeforeTheDelayStaysAwake) {
    walker->velocity = {40, 0};
    walker->set_position({1000, 100});
    run_seconds(1.0);
    walker->set_position({100, 100});
    // 1.0 + 1.5 = 2.5 s after leaving the view, later than the 2 s delay would have ended: coming
    // back must cancel the sleep, not just postpone it.
    run_seconds(1.5);
    EXPECT_FALSE(walker->is_asleep());
}

TEST_F(EnemyTest, PlacedOffScreenItSleepsUntilItFirstShows) {
    auto* other = tree->root()->create_child<Walker>();
    other->set_position({1000, 100});
    // It has no speed, so it sleeps at once without the delay of a moving enemy.
    run_frames(1);
    EXPECT_TRUE(other->is_asleep());
    other->set_position({100, 100});
    run_frames(1);
    EXPECT_FALSE(other->is_asleep());
}

TEST_F(EnemyTest, WithoutANotifierItWarnsNeverSleepsAndNeitherHurtsNorIsHit) {
    auto* bare = tree->root()->create_child<Walker>();
    // Read before `lone` is made, so a warning raised on its creation counts too.
    const size_t warnings = engine::warning_count();
    bare->screen_notifier->queue_free();
    // The pointer is cleared along with the node, before the enemy's first frame, so nothing
    // follows it to a freed notifier.
    bare->screen_notifier = nullptr;
    auto* lone = tree->root()->create_child<Enemy>("Lone");
    run_frames(1);
    EXPECT_GT(engine::warning_count(), warnings);
    EXPECT_FALSE(lone->is_asleep());
    lone->take_damage(5, {1, 0});
    EXPECT_FALSE(lone->is_dead);
    // Lives on the stack outside the tree, which is enough for a direct call to body_damage().
    HeroBody hero_body;
    lone->body_damage(&hero_body);
    EXPECT_TRUE(hero_body.hits.empty());
    bare->queue_free();
}

constexpr const char* ITEM_A = "tests/enemy/item_a";
constexpr const char* ITEM_B = "tests/enemy/item_b";

TEST_F(EnemyTest, TheDropTableLeavesAtMostOneItemWhereTheEnemyDied) {
    // Plain nodes take the place of pickups; their names tell the test which entry of the table
    // was drawn.
    auto& registry = engine::SceneRegistry::instance();
    registry.register_scene(ITEM_A, [] { return std::make_unique<engine::Node2D>("ItemA"); });
    registry.register_scene(ITEM_B, [] { return std::make_unique<engine::Node2D>("ItemB"); });
    // A fixed seed gives the same draws on each run, so the bounds below cannot fail by chance.
    tree->rng().set_seed(20);
    struct Case {
        const char* what;
        std::vector<ItemSpawn> items;
        bool enabled;
        int min_a, max_a, min_b, max_b;
    };
    const int deaths = 200;
    // With both entries certain, 200 deaths leave 200 items, about 100 of each; 70 to 130 leaves
    // wide room. The other rows expect none at all.
    const Case cases[] = {
        {"both certain: one of them, about half each", {{100, ITEM_A}, {100, ITEM_B}}, true, 70, 130, 70, 130},
        {"chance 0", {{0, ITEM_A}}, true, 0, 0, 0, 0},
        {"drops switched off", {{100, ITEM_A}}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int a = 0;
        int b = 0;
        for (int i = 0; i < deaths; ++i) {
            auto* enemy = tree->root()->create_child<Walker>();
            enemy->set_position({40, 70});
            enemy->items = c.items;
            enemy->item_spawn_on_destruction = c.enabled;
            run_frames(1);
            enemy->dead({0, -150});
            // A second death must not roll the table again; two items would break the limit of one
            // below.
            enemy->dead({0, -150});
            run_frames(1);
            int found = 0;
            for (engine::Node* child : tree->root()->get_children()) {
                auto* item = dynamic_cast<engine::Node2D*>(child);
                if (!item || (item->name() != "ItemA" && item->name() != "ItemB")) continue;
                ++found;
                // The item lies at the place of death, although the corpse itself has been thrown
                // upwards.
                EXPECT_EQ(item->global_position(), Vec2(40, 70));
                (item->name() == "ItemA" ? a : b) += 1;
                item->queue_free();
            }
            // A lone item passes here even in the rows that expect none; the totals after the
            // loop, with their maximum of 0, catch that.
            ASSERT_LE(found, 1);
            if (c.min_a + c.min_b > 0) {
                ASSERT_EQ(found, 1);
            }
            // Corpse and item go before the next round, so `found` counts the items of a single
            // death.
            enemy->queue_free();
            run_frames(1);
        }
        EXPECT_GE(a, c.min_a);
        EXPECT_LE(a, c.max_a);
        EXPECT_GE(b, c.min_b);
        EXPECT_LE(b, c.max_b);
    }
}

// A kind on the state machine that logs the order of one step's parts.
class Logger;
// Logger is only declared at this point, so the methods that use owner() are defined further down,
// after the full class.
class LogState : public EnemyState<Logger> {
public:
    LogState() : EnemyState<Logger>("LogState") {}
    void enter(const engine::Variant&) override;
    BaseState* process(double) override;
    BaseState* physics_process(double) override;
};

class Logger : public Walker {
public:
    // The machine and its first state are only created and assigned here; the base connects them
    // and enters the state, as the test checks through `root` and the "enter" entry.
    Logger() {
        state_machine = create_child<BaseStateMachine>();
        initial_state = state_machine->create_child<LogState>();
    }
    std::vector<std::string> log;

protected:
    void _enemy_ready() override { log.push_back("ready"); }
    void _enemy_process(double) override { log.push_back("hook"); }
    void _enemy_physics_process(double) override { log.push_back("hook_physics"); }
};

void LogState::enter(const engine::Variant&) { owner().log.push_back("enter"); }
BaseState* LogState::process(double) {
    // A running inside_timer means the contact hit has already landed when the state runs, and the
    // entry's text carries that into the log. Returning null keeps the machine in this state.
    owner().log.push_back(owner().inside_timer > 0 ? "state after contact" : "state");
    return nullptr;
}
BaseState* LogState::physics_process(double) {
    owner().log.push_back("state_physics");
    return nullptr;
}

TEST_F(ContactTest, EachStepRunsTheBaseThenTheStateMachineThenTheKind) {
    // The hero stands right on the kind, so contact hits happen during the logged steps; the
    // fixture's own walker, 50 px away, does not reach him.
    hero->set_position({150, 100});
    auto* kind = tree->root()->create_child<Logger>();
    kind->set_position({150, 100});
    run_frames(1);
    // Guards the two index reads below.
    ASSERT_GE(kind->log.size(), 2u);
    EXPECT_EQ(kind->log[0], "ready");
    EXPECT_EQ(kind->log[1], "enter") << "the kind is ready before its first state";
    EXPECT_EQ(kind->state_machine->root, kind);
    kind->log.clear();
    run_frames(1);
    // One frame in order: the physics step comes before the process step, and in each the state
    // runs before the kind's hook.
    const std::vector<std::string> expected = {"state_physics", "hook_physics", "state after contact", "hook"};
    EXPECT_EQ(kind->log, expected);
    kind->set_position({1000, 100});
    // The hero moves along, so it is sleep, not a lost contact, that keeps the log empty. The kind
    // stands still, so no 2 s delay applies.
    hero->set_position({1000, 100});
    run_frames(2);
    ASSERT_TRUE(kind->is_asleep());
    kind->log.clear();
    run_frames(3);
    EXPECT_TRUE(kind->log.empty()) << "a sleeping enemy's machine and hooks stand still";
}

}  // namespace
}  // namespace game::testing
