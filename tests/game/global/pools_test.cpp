// Object pools and spawning: pool sizes by file name, hand-out order, end-of-frame returns,
// double releases, clearing on level unload, the enemy bullet's uses and where spawns go.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/character_body_2d.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/core/timer.h"
#include "engine/render/canvas_layer.h"
#include "engine/render/node2d.h"
#include "engine/render/sprite_2d.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/enemy/enemy_bullet/enemy_bullet.h"
#include "game/entities/game/game.h"
#include "game/entities/player/player.h"
#include "game/global/event_bus.h"
#include "game/global/object_pool.h"
#include "game/global/object_tag.h"
#include "game/global/player_damage_target.h"
#include "game/global/pool_manager.h"
#include "game/global/poolable.h"
#include "game/global/service_locator.h"
#include "game/global/spawn_helper.h"
#include "tests/game/game_fixture.h"
#include "tests/game/hero_hit.h"

namespace game::testing {
namespace {

using engine::Vec2;

// A pooled object that counts the protocol calls made on it.
class Probe : public engine::Sprite2D, public Poolable {
public:
    Probe() : engine::Sprite2D("Probe") {}
    // The base class gets the pool first, because end_use() hands the probe back through that
    // binding. Readiness is sampled during the bind itself, so the flag tells whether the node was
    // already ready when its pool was bound.
    void pool_bind(ObjectPool* pool) override {
        Poolable::pool_bind(pool);
        ++binds;
        bound_when_ready = is_node_ready();
    }
    // The strings "use" and "pool" are compared as whole lists by the tests, so an extra, missing
    // or repeated call fails them.
    void prepare_for_use() override { calls.push_back("use"); }
    void prepare_for_pool() override { calls.push_back("pool"); }
    // Goes through Poolable, so a probe that was never bound takes the self-freeing path instead
    // of returning to a pool.
    void end_use() { release_to_pool(this); }
    int binds = 0;
    bool bound_when_ready = false;
    // Grows for the probe's whole life and is not cleared on reuse, so a test reads the full
    // history of the instance.
    std::vector<std::string> calls;
};

class AreaProbe : public engine::Area2D {
public:
    // Not a Poolable, so it has no end_use(); tests give it back by calling release() on the pool.
    // This shows that the pool itself switches the area's overlap detection, without help from the
    // object.
    AreaProbe() : engine::Area2D("AreaProbe") { create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::circle(2)); }
};

// A pooled solid, such as a crate or a falling platform.
class BlockProbe : public engine::StaticBody2D {
public:
    // Not a Poolable either, so the pool alone has to take the body out of the collision world
    // when it is parked and put it back when it is handed out.
    BlockProbe() : engine::StaticBody2D("BlockProbe") {
        create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({16, 16}));
    }
};

// A pooled area that parks where it was used, as the hero's shots do.
class InPlaceProbe : public engine::Area2D, public Poolable {
public:
    InPlaceProbe() : engine::Area2D("InPlaceProbe") { create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::circle(2)); }
    // Returning true leaves the node under its last parent after a release. It also keeps its
    // process mode, where a Probe is moved under the pool and disabled.
    bool parks_in_place() const override { return true; }
    void end_use() { release_to_pool(this); }
};

// Stands in for the hero: its hurt box carries the tag "player_root" naming the body.
class HeroStandIn : public engine::Node2D, public PlayerDamageTarget {
public:
    // A bullet touches the hurt box, not this node, and the tag leads from the box to the object
    // whose take_damage() is called. Without the tag the overlap would not name a damage target.
    HeroStandIn() : engine::Node2D("Hero") {
        hurt_box = create_child<engine::Area2D>("HurtBox");
        hurt_box->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({8, 8}));
        hurt_box->set_collision_layer(2);
        ObjectTag::set(hurt_box, "player_root", this);
    }
    // Only records the hit. No health or grace period can swallow a second one, so the size of
    // hits is the exact number of calls.
    void take_damage(double damage, Vec2 direction, double knockback, const std::string& source) override {
        hits.push_back({damage, direction, knockback, source});
    }
    engine::Area2D* hurt_box = nullptr;
    std::vector<HeroHit> hits;
};

// These are registry keys backed by the factories in start_pools(). The part after the last slash
// gives the pool its name, as in "Pool_probe", while the whole key tells pools apart.
constexpr const char* PROBE_SCENE = "tests/pools/probe";
constexpr const char* AREA_SCENE = "tests/pools/area_probe";
constexpr const char* BLOCK_SCENE = "tests/pools/block_probe";
constexpr const char* IN_PLACE_SCENE = "tests/pools/in_place_probe";

// Shared set-up for the pool tests: it starts the game fixture, registers the probe scenes and
// keeps the pool manager at hand.
class PoolsTest : public GameFixture {
protected:
    // Returns void because ASSERT_NE needs that. The fixture is started before the manager is
    // fetched, and the scenes are registered before any acquire, since the first request for a key
    // builds its instances from the factory.
    void start_pools(bool with_root_scene) {
        start(with_root_scene);
        auto& registry = engine::SceneRegistry::instance();
        registry.register_scene(PROBE_SCENE, [] { return std::make_unique<Probe>(); });
        registry.register_scene(AREA_SCENE, [] { return std::make_unique<AreaProbe>(); });
        registry.register_scene(BLOCK_SCENE, [] { return std::make_unique<BlockProbe>(); });
        registry.register_scene(IN_PLACE_SCENE, [] { return std::make_unique<InPlaceProbe>(); });
        pools = PoolManager::instance();
        ASSERT_NE(pools, nullptr);
    }
    // The cast yields null both when nothing was handed out and when the instance is of another
    // type, so tests check the result before relying on it.
    Probe* acquire_probe(engine::Node* parent = nullptr) { return dynamic_cast<Probe*>(pools->acquire(PROBE_SCENE, parent)); }
    // Looks the pool up on each call. After a level unload it therefore finds the newly built
    // pool, where a stored pointer would dangle.
    ObjectPool* probe_pool() const { return pools->find_pool(PROBE_SCENE); }
    PoolManager* pools = nullptr;
};

// Needs no fixture, as the size is worked out from the path text alone.
TEST(PoolSizes, ByTheEndOfTheFileName) {
    const std::pair<const char*, int> cases[] = {
        {"entities/enemy/snarvel_shooter/bullet", 16},
        {"entities/enemy/snarvel_shooter/bullet", 16},
        {"entities/effects/dust", 12},
        {"entities/environment/air_bubble", 16},
        {"entities/enemy/knife_duck/knife", 10},
        {"entities/bullet_maker/thing", 10},  // only the file name counts
        {"entities/weapons/bullet.tscn", 16},  // the extension does not
    };
    for (const auto& [path, size] : cases) EXPECT_EQ(PoolManager::_get_initial_pool_size(path), size) << path;
}

// A pool comes into being with the first acquire for its key and is filled at once. With one probe
// already handed out, the free count is the pool size less one.
TEST_F(PoolsTest, FirstRequestBuildsThePoolThatHandsOutAndGrows) {
    start_pools(false);
    Probe* first = acquire_probe();
    ObjectPool* pool = probe_pool();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->name(), "Pool_probe");
    EXPECT_EQ(pool->get_parent(), pools);
    EXPECT_EQ(pool->instance_count(), PoolManager::PROJECTILE_POOL_SIZE);
    EXPECT_EQ(pool->available_count(), PoolManager::PROJECTILE_POOL_SIZE - 1);
    EXPECT_EQ(first->binds, 1);
    EXPECT_TRUE(first->bound_when_ready);
    EXPECT_TRUE(first->visible());
    EXPECT_EQ(first->process_mode(), engine::ProcessMode::INHERIT);

    std::vector<Probe*> out{first};
    // Starts at 1 because the first probe is already in the list: one plus ten more makes the
    // eleven instances expected below.
    for (int i = 1; i < 11; ++i) out.push_back(acquire_probe());
    EXPECT_EQ(pool->instance_count(), 11) << "the eleventh request at once makes an eleventh instance";
    EXPECT_EQ(pool->available_count(), 0);
    // Compares each pair, 55 for eleven probes, so no instance is in two hands at once. The single
    // bind must hold for the prebuilt ones and for the one made on demand.
    for (size_t i = 0; i < out.size(); ++i) {
        for (size_t j = i + 1; j < out.size(); ++j) EXPECT_NE(out[i], out[j]);
        EXPECT_EQ(out[i]->binds, 1);
    }

    // A second scene with the same file name in another folder gets a pool of its own.
    engine::SceneRegistry::instance().register_scene("tests/other/probe", [] { return std::make_unique<Probe>(); });
    // This pool's key also ends in "probe", so a lookup by base name would return the first pool
    // here.
    pools->acquire("tests/other/probe");
    EXPECT_NE(pools->find_pool("tests/other/probe"), pool);
    EXPECT_EQ(pools->pool_count(), 2);
}

// A release is only a request until the frame ends. Code that still holds the object during that
// frame finds it in place, visible and running.
TEST_F(PoolsTest, ReleaseTakesEffectAtFrameEndAndTheLastReturnedComesFirst) {
    start_pools(false);
    auto* container = tree->root()->create_child<engine::Node2D>("Container");
    Probe* a = acquire_probe(container);
    Probe* b = acquire_probe(container);
    ASSERT_EQ(a->get_parent(), container);
    ObjectPool* pool = probe_pool();
    // Taken while both probes are out, so the two returns must raise it by exactly two.
    const int free_before = pool->available_count();

    a->end_use();
    b->end_use();
    b->end_use();  // a second release in the same frame
    EXPECT_EQ(a->get_parent(), container) << "still where it was until the end of the frame";
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(a->process_mode(), engine::ProcessMode::INHERIT);
    // Still empty although the probe was acquired: a plain acquire() does not call
    // prepare_for_use(). That call comes with the spawn helpers.
    EXPECT_TRUE(a->calls.empty());

    run_frames(1);
    EXPECT_EQ(a->get_parent(), pool);
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(a->process_mode(), engine::ProcessMode::DISABLED);
    EXPECT_EQ(a->calls, std::vector<std::string>{"pool"});
    EXPECT_EQ(b->calls, std::vector<std::string>{"pool"}) << "returned once despite two releases";
    EXPECT_EQ(pool->available_count(), free_before + 2);
    EXPECT_EQ(container->get_child_count(), 0);

    // A second entry for the same object in the free list would let two later requests share one
    // instance, so the count and the call history must both stay as they are.
    b->end_use();  // released again while free
    run_frames(1);
    EXPECT_EQ(pool->available_count(), free_before + 2);
    EXPECT_EQ(b->calls.size(), 1u);

    // The probes went back in the order a, b, so they come out as b, a.
    EXPECT_EQ(acquire_probe(), b) << "last in, first out";
    EXPECT_EQ(acquire_probe(), a);
}

// The free list of a pool may hold only its own instances; otherwise a request for an area could
// be answered with a probe.
TEST_F(PoolsTest, ReleaseToAnotherPoolIsRefused) {
    start_pools(false);
    Probe* probe = acquire_probe();
    pools->acquire(AREA_SCENE);
    ObjectPool* area_pool = pools->find_pool(AREA_SCENE);
    const int free_before = area_pool->available_count();
    engine::ScopedLogCapture capture;
    area_pool->release(probe);
    // Releases take effect at the end of the frame, so the checks mean something only after one
    // has run.
    run_frames(1);
    EXPECT_EQ(area_pool->available_count(), free_before);
    EXPECT_TRUE(probe->calls.empty());
}

// Monitoring is switched at the end of the frame in both directions, so a frame has to pass after
// the acquire and after the release before the flags are read.
TEST_F(PoolsTest, OverlapDetectionFollowsUseAtTheEndOfTheFrame) {
    start_pools(false);
    auto* area = dynamic_cast<engine::Area2D*>(pools->acquire(AREA_SCENE, tree->root()));
    ASSERT_NE(area, nullptr);
    run_frames(1);
    EXPECT_TRUE(area->monitoring());
    EXPECT_TRUE(area->monitorable());
    // The area in use sits under the tree root, so the pool's children are parked instances and
    // child 0 is one that was not handed out.
    ObjectPool* pool = pools->find_pool(AREA_SCENE);
    // The parked ones were switched off when they were made.
    auto* parked = dynamic_cast<engine::Area2D*>(pool->get_child(0));
    ASSERT_NE(parked, nullptr);
    EXPECT_FALSE(parked->monitoring());
    pool->release(area);
    run_frames(1);
    EXPECT_FALSE(area->monitoring());
    EXPECT_FALSE(area->monitorable());
}

// An object that parks in place is free and hidden but still a child of its last parent. Code that
// walks that parent's children will meet it.
TEST_F(PoolsTest, ObjectsParkingInPlaceStayHiddenWhereTheyWereUsed) {
    start_pools(false);
    auto* container = tree->root()->create_child<engine::Node2D>("Container");
    const auto acquire = [&](engine::Node* parent) { return dynamic_cast<InPlaceProbe*>(pools->acquire(IN_PLACE_SCENE, parent)); };
    InPlaceProbe* first = acquire(container);
    InPlaceProbe* second = acquire(container);
    ASSERT_NE(first, nullptr);
    run_frames(1);
    EXPECT_TRUE(first->monitoring());

    first->end_use();
    // The return is handled at the frame's end, after which the object counts as available
    // although its parent has not changed.
    run_frames(1);
    ObjectPool* pool = pools->find_pool(IN_PLACE_SCENE);
    EXPECT_TRUE(pool->is_available(first));
    EXPECT_EQ(first->get_parent(), container) << "parked where it was used";
    EXPECT_FALSE(first->visible());
    EXPECT_FALSE(first->monitoring());
    EXPECT_FALSE(first->monitorable());
    EXPECT_EQ(first->process_mode(), engine::ProcessMode::INHERIT) << "its own parking stops what it does";

    // Handed out again to the same parent, it is the newest of its siblings, as a moved one is.
    EXPECT_EQ(acquire(container), first);
    EXPECT_TRUE(first->visible());
    // Index -1 is the last child. The order was first, second; after reuse it is second, first,
    // although the parent is the same.
    EXPECT_EQ(container->get_child(-1), first);
    EXPECT_EQ(container->get_child(0), second);
    run_frames(1);
    EXPECT_TRUE(first->monitoring());

    // Handed to another parent, it moves there.
    first->end_use();
    run_frames(1);
    auto* other = tree->root()->create_child<engine::Node2D>("Other");
    EXPECT_EQ(acquire(other), first);
    EXPECT_EQ(first->get_parent(), other);
    // The object that was reused came from the free list each time, so the pool has not grown past
    // its starting size.
    EXPECT_EQ(pool->instance_count(), PoolManager::PROJECTILE_POOL_SIZE);
}

TEST_F(PoolsTest, ParkedBodiesCollideWithNothing) {
    start_pools(false);
    auto* level = tree->root()->create_child<engine::Node2D>("Level");
    auto* block = dynamic_cast<engine::StaticBody2D*>(pools->acquire(BLOCK_SCENE, level));
    ASSERT_NE(block, nullptr);
    block->set_global_position({100, 100});
    auto* walker = level->create_child<engine::CharacterBody2D>("Walker");
    walker->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({8, 8}));
    walker->set_global_position({100, 80});
    // The motion would carry the walker's centre from y 80 to y 110, past the block's centre at y
    // 100, so it cannot miss a solid block.
    const engine::Vec2 down{0, 30};
    run_frames(1);
    EXPECT_TRUE(walker->test_move(walker->global_transform(), down)) << "the block in use is solid";

    pools->find_pool(BLOCK_SCENE)->release(block);
    run_frames(1);
    ASSERT_EQ(block->get_parent(), pools->find_pool(BLOCK_SCENE));
    // Moving the block under the pool keeps its global position. The walker's next test therefore
    // crosses the very same spot, and only the missing collision can let it through.
    EXPECT_EQ(block->global_position(), engine::Vec2(100, 100)) << "parked where it was";
    EXPECT_FALSE(walker->test_move(walker->global_transform(), down)) << "a parked block is not";
    // Every block made for the pool is parked under it at the origin, out of the world too.
    walker->set_global_position({0, -20});
    // This motion runs from y -20 to y 10 at x 0, straight across the origin where the unused
    // blocks are parked.
    EXPECT_FALSE(walker->test_move(walker->global_transform(), down));

    // Handed out again, it is solid where it is put.
    auto* again = pools->acquire(BLOCK_SCENE, level);
    ASSERT_EQ(again, block);
    block->set_global_position({0, 0});
    // No frame runs between the hand-out and this test: a body is solid again at once, unlike an
    // area, whose monitoring waits for the end of the frame.
    EXPECT_TRUE(walker->test_move(walker->global_transform(), down));
}

TEST_F(PoolsTest, LevelUnloadFreesEveryPoolAndInstance) {
    start_pools(false);
    auto* container = tree->root()->create_child<engine::Node2D>("Container");
    // Weak references turn null when their node is freed. Raw pointers would dangle after the
    // unload and could not be tested.
    engine::WeakRef<Probe> in_use = acquire_probe(container);
    engine::WeakRef<Probe> returned = acquire_probe(container);
    // No frame runs before the unload signal, so this return is still pending when the pools are
    // cleared.
    returned->end_use();
    engine::WeakRef<ObjectPool> old_pool = probe_pool();
    ASSERT_TRUE(in_use);

    EventBus::instance()->level_on_level_unloaded.emit();
    EXPECT_TRUE(old_pool) << "cleared at the end of the frame";
    run_frames(1);
    EXPECT_FALSE(old_pool);
    // This probe is a child of the container, which outlives the unload. Freeing the pool node
    // with its children would not reach it, so instances that are handed out have to be freed as
    // well.
    EXPECT_FALSE(in_use) << "instances in use go too";
    EXPECT_FALSE(returned) << "a return pending at the unload is not kept";
    EXPECT_EQ(pools->pool_count(), 0);

    acquire_probe();
    ASSERT_NE(probe_pool(), nullptr);
    EXPECT_EQ(probe_pool()->instance_count(), PoolManager::PROJECTILE_POOL_SIZE) << "a fresh pool, full size";
}

TEST_F(PoolsTest, ObjectReleasedAfterAClearIsFreedNotKept) {
    start_pools(false);
    auto* container = tree->root()->create_child<engine::Node2D>("Container");
    Probe* probe = acquire_probe(container);
    engine::WeakRef<Probe> ref = probe;
    ObjectPool* pool = probe_pool();
    // Clearing disables the pool but leaves its node alive for the moment, so the release below
    // still reaches a pool, one that no longer keeps what it is given.
    pool->clear();
    EXPECT_TRUE(pool->is_disabled());
    probe->end_use();
    run_frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pool->available_count(), 0);

    // Once the pool node itself is gone, the object frees itself.
    Probe* orphan = acquire_probe(container);
    engine::WeakRef<Probe> orphan_ref = orphan;
    pools->clear_all_pools();
    run_frames(1);
    EXPECT_FALSE(orphan_ref);
}

// The probe is created straight in the tree, so pool_bind() never ran on it and its release has no
// pool to go to.
TEST_F(PoolsTest, ProbeWithoutAPoolFreesItself) {
    start_pools(false);
    auto* probe = tree->root()->create_child<Probe>();
    engine::WeakRef<Probe> ref = probe;
    probe->end_use();
    run_frames(1);
    EXPECT_FALSE(ref);
}

// ---- Where spawned objects go ----

TEST_F(PoolsTest, SpawnContainerWithoutAGameRootIsTheWindowRoot) {
    start_pools(false);
    EXPECT_EQ(SpawnHelper::get_container(), tree->root());
    // The spawn passes no parent, so the bullet lands in whatever container SpawnHelper picks,
    // here the root of the tree.
    auto* bullet = pools->spawn_enemy_bullet(EnemyBullet::SCENE_PATH, {10, 10}, {1, 0});
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->get_parent(), tree->root());
}

TEST_F(PoolsTest, SpawnsGoIntoTheLevelsSharedObjects) {
    start_pools(true);
    Game* root = ServiceLocator::game_instance();
    ASSERT_NE(root, nullptr);
    auto* level = root->level_container->create_child<engine::Node2D>("Level1");
    // The fallback is the level container, not the level node below it.
    EXPECT_EQ(SpawnHelper::get_container(), root->level_container) << "a level without SharedObjects";
    auto* shared = level->create_child<engine::Node2D>("SharedObjects");
    // The answer changes as soon as the node is added, so the container is looked up on each call
    // rather than remembered.
    EXPECT_EQ(SpawnHelper::get_container(), shared);

    std::vector<std::string> order;
    auto* probe = dynamic_cast<Probe*>(SpawnHelper::spawn_pooled_configured(PROBE_SCENE, {40, 50}, [&](engine::Node2D* item) {
        order.push_back("configure");
        EXPECT_EQ(item->global_position(), Vec2(40, 50)) << "placed before it is configured";
    }));
    ASSERT_NE(probe, nullptr);
    // Joins the two records. Equality below then means that the callback ran once,
    // prepare_for_use() ran once and nothing was sent to the pool in between.
    order.insert(order.end(), probe->calls.begin(), probe->calls.end());
    EXPECT_EQ(order, (std::vector<std::string>{"configure", "use"}));
    EXPECT_EQ(probe->get_parent(), shared);

    auto* other = level->create_child<engine::Node2D>("Elsewhere");
    // The configure step is optional: with a null callback the object is still placed and
    // parented.
    auto* dust_parent_probe = SpawnHelper::spawn_pooled_configured(PROBE_SCENE, {1, 2}, nullptr, other);
    ASSERT_NE(dust_parent_probe, nullptr);
    EXPECT_EQ(dust_parent_probe->get_parent(), other) << "an explicit parent wins";
}

TEST_F(PoolsTest, SpawnDustPlacesMirrorsAndArms) {
    start_pools(false);
    // Registered before the first spawn, because the dust pool fills itself from this factory on
    // its first request. Using Probe makes the calls visible to the test.
    engine::SceneRegistry::instance().register_scene(PoolManager::DUST_SCENE, [] { return std::make_unique<Probe>(); });
    auto* dust = pools->spawn_dust({12, 34}, true);
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->get_parent(), tree->root());
    EXPECT_EQ(dust->global_position(), Vec2(12, 34));
    EXPECT_TRUE(dust->flip_h());
    // Unlike a bare acquire(), spawn_dust() also calls prepare_for_use(), so the object is ready
    // to run when it is returned.
    EXPECT_EQ(dynamic_cast<Probe*>(dust)->calls, std::vector<std::string>{"use"});
    EXPECT_EQ(pools->find_pool(PoolManager::DUST_SCENE)->name(), "Pool_dust");
    EXPECT_EQ(pools->find_pool(PoolManager::DUST_SCENE)->instance_count(), PoolManager::DUST_POOL_SIZE);
}

// ---- The enemy bullet ----

class EnemyBulletTest : public PoolsTest {
protected:
    void SetUp() override {
        start_pools(false);
        hero = tree->root()->create_child<HeroStandIn>();
        // Bullets reach the hero only along its row. Those fired at y 60 or y 80 pass above the
        // small hurt box around y 100.
        hero->set_position({200, 100});
    }
    // Uses EXPECT_NE because an ASSERT cannot stand in a function that returns a value. The null
    // parent leaves the choice of container to the spawn code.
    EnemyBullet* spawn(Vec2 at, Vec2 direction, std::string_view source = {}) {
        auto* bullet = dynamic_cast<EnemyBullet*>(pools->spawn_enemy_bullet(EnemyBullet::SCENE_PATH, at, direction, nullptr, source));
        EXPECT_NE(bullet, nullptr);
        return bullet;
    }
    // Judged by the parent, so it turns true only after the frame in which the bullet was released
    // has ended.
    bool parked(EnemyBullet* bullet) const { return bullet->get_parent() == pools->find_pool(EnemyBullet::SCENE_PATH); }
    HeroStandIn* hero = nullptr;
};

TEST_F(EnemyBulletTest, EveryUseDrawsAboveTheHeroOfTheMoment) {
    auto* player = tree->root()->create_child<Player>();
    // Publishes the player by hand, as the bullets take their draw order from the player
    // registered here.
    ServiceLocator::instance()->PlayerInstance = player;
    // The expected values fit the larger of two numbers: the hero's z index plus one, and the
    // projectile minimum. A hero 20 above the minimum gives 21 above it, while a low hero leaves
    // the bullet at the minimum.
    const std::pair<int, int> cases[] = {
        {Player::Z_INDEX_DEAD, Player::Z_INDEX_DEAD + 1},
        {Player::Z_INDEX_BOSS_BATTLE, Player::Z_INDEX_PROJECTILE_MIN},
        {Player::Z_INDEX_PROJECTILE_MIN + 20, Player::Z_INDEX_PROJECTILE_MIN + 21},
    };
    for (const auto& [hero_z, bullet_z] : cases) {
        SCOPED_TRACE(hero_z);
        player->set_z_index(hero_z);
        // The order has to be worked out at each spawn: the bullet used by the case before is back
        // in the pool and would otherwise keep its old z index.
        EnemyBullet* bullet = spawn({50, 60}, {1, 0});
        EXPECT_EQ(bullet->z_index(), bullet_z);
        // Off the screen and back in the pool, to be handed out again by the next case.
        run_seconds(3.0);
        EXPECT_TRUE(parked(bullet));
    }
}

TEST_F(EnemyBulletTest, SpawnSetsDirectionPlaceAndSource) {
    EnemyBullet* named = spawn({50, 60}, {-1, 0}, "snarvel_shooter");
    EXPECT_EQ(named->direction, Vec2(-1, 0));
    EXPECT_EQ(named->global_position(), Vec2(50, 60));
    EXPECT_EQ(named->source_name, "snarvel_shooter");
    EXPECT_TRUE(named->sprite->flip_h()) << "flipped when flying left";
    // This test creates no Player, so the bullet takes the minimum.
    EXPECT_EQ(named->z_index(), Player::Z_INDEX_PROJECTILE_MIN);
    EXPECT_TRUE(named->is_in_use());
    EXPECT_EQ(pools->find_pool(EnemyBullet::SCENE_PATH)->instance_count(), PoolManager::ENEMY_BULLET_POOL_SIZE);

    EnemyBullet* unnamed = spawn({50, 80}, {1, 0});
    EXPECT_EQ(unnamed->source_name, "bullet") << "the scene file's base name";
    EXPECT_FALSE(unnamed->sprite->flip_h());

    run_frames(60);
    // Sixty frames are one second, so x goes from 50 to 150. The tolerance of 0.5 px is less than
    // one frame's step of about 1.67 px, so a single frame too many or too few fails.
    EXPECT_NEAR(unnamed->global_position().x, 50 + 100.0f, 0.5f) << "100 px/s along its direction";
    EXPECT_TRUE(parked(named)) << "the left-flying one left the screen on the way";
    // The bullet needs half a second to get from x 50 to x 0. Its position can still be read after
    // parking, because the move under the pool keeps it.
    EXPECT_LT(named->global_position().x, 0.0f);
}

TEST_F(EnemyBulletTest, EachEndOfUseReturnsItToThePool) {
    struct Case {
        const char* what;
        Vec2 at;
        Vec2 direction;
        // Runs right after the spawn to bring about the end of use; null when the flight or the
        // timer does it alone.
        std::function<void(EnemyBulletTest&, EnemyBullet*)> cause;
        // For waits over one second this is also used for a check that the bullet is still in
        // flight shortly before.
        double seconds_until_parked;
        size_t hero_hits;
    };
    // Speed is 100 px/s, so the hero and the wall, each centred 20 px away, are reached within 0.2
    // s of the 0.5 s allowed. A zero direction keeps the bullet in place, leaving only the
    // lifetime or the room change to end its use.
    const Case cases[] = {
        {"hits the hero", {180, 100}, {1, 0}, nullptr, 0.5, 1},
        {"hits a solid", {100, 150}, {0, 1},
         [](EnemyBulletTest&, EnemyBullet* bullet) {
             auto* wall = bullet->get_tree()->root()->create_child<engine::StaticBody2D>("Wall");
             wall->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({64, 8}));
             wall->set_position({100, 170});
         },
         0.5, 0},
        {"leaves the screen", {250, 20}, {1, 0}, nullptr, 0.3, 0},
        {"lifetime ends", {100, 50}, {0, 0}, nullptr, EnemyBullet::LIFETIME_SEC + 0.1, 0},
        {"active room changes", {100, 50}, {0, 0},
         [](EnemyBulletTest&, EnemyBullet*) { EventBus::instance()->room_on_active_room_changed.emit(nullptr); }, 0.05, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero is shared by the cases, so old hits would be counted again.
        hero->hits.clear();
        EnemyBullet* bullet = spawn(c.at, c.direction, "turret");
        if (c.cause) c.cause(*this, bullet);
        run_frames(2);
        if (c.seconds_until_parked > 1.0) {
            // For a lifetime L the two frames and this wait end about 0.87 s before L, when the
            // bullet must still be flying. The further second below ends about 0.13 s after L,
            // when it must be parked.
            run_seconds(c.seconds_until_parked - 1.0);
            EXPECT_FALSE(parked(bullet)) << "not before its time";
        }
        run_seconds(c.seconds_until_parked < 1.0 ? c.seconds_until_parked : 1.0);
        EXPECT_TRUE(parked(bullet));
        EXPECT_FALSE(bullet->is_in_use());
        // A parked bullet must neither move nor have its timer running, or it could end its use a
        // second time while lying in the pool.
        EXPECT_FALSE(bullet->is_physics_processing());
        EXPECT_TRUE(bullet->lifetime->is_stopped());
        // Must be an ASSERT, since the lines below read the first hit and would run off an empty
        // list.
        ASSERT_EQ(hero->hits.size(), c.hero_hits);
        if (c.hero_hits) {
            EXPECT_EQ(hero->hits[0].damage, 2);
            EXPECT_EQ(hero->hits[0].direction, Vec2(1, 0));
            EXPECT_EQ(hero->hits[0].knockback, 20);
            EXPECT_EQ(hero->hits[0].source, "turret");
        }
        // The wall is a direct child of the root, so the search need not go deeper, and it is
        // found only in the case that made one. The frame that follows lets it go before the next
        // spawn.
        if (auto* wall = tree->root()->find_child("Wall", false)) wall->queue_free();
        run_frames(1);
    }
}

TEST_F(EnemyBulletTest, ParkedBulletsIgnoreRoomChangesAndReuseReArmsThem) {
    EnemyBullet* bullet = spawn({100, 50}, {0, 0});
    // The bullet stands still, so this signal is what ends its use. Sent again below, it finds the
    // bullet already parked and must not return it twice.
    EventBus::instance()->room_on_active_room_changed.emit(nullptr);
    run_frames(1);
    ASSERT_TRUE(parked(bullet));
    ObjectPool* pool = pools->find_pool(EnemyBullet::SCENE_PATH);
    const int free_count = pool->available_count();
    EventBus::instance()->room_on_active_room_changed.emit(nullptr);
    run_frames(1);
    EXPECT_EQ(pool->available_count(), free_count);

    EnemyBullet* again = spawn({120, 60}, {1, 0});
    EXPECT_EQ(again, bullet) << "the one returned last";
    EXPECT_TRUE(again->is_physics_processing());
    // Read before any frame runs, so the time left must be the whole lifetime. A timer that merely
    // went on from the earlier use would show less.
    EXPECT_NEAR(again->lifetime->time_left(), EnemyBullet::LIFETIME_SEC, 1e-9);
}

TEST_F(EnemyBulletTest, BulletPlacedWithoutAPoolFreesItself) {
    auto* bullet = tree->root()->add_child(engine::SceneRegistry::instance().instantiate(EnemyBullet::SCENE_PATH));
    ASSERT_NE(bullet, nullptr);
    engine::WeakRef<engine::Node> ref = bullet;
    // A bullet built straight from the registry listens for room changes too, but its release
    // finds no pool and so frees it.
    EventBus::instance()->room_on_active_room_changed.emit(nullptr);
    run_frames(1);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game::testing
