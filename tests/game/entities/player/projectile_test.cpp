// The hero's projectiles: their end notice, the off-screen rule, motion, and what each kind
// does to walls, breakables, defence blocks, enemies and fires.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/weak_ref.h"
#include "engine/render/animated_sprite_2d.h"
#include "engine/render/camera_2d.h"
#include "game/entities/player/weapons/projectile/bomb/projectile_bomb.h"
#include "game/entities/player/weapons/projectile/energy/projectile_energy.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/entities/player/weapons/projectile/missile/projectile_missile.h"
#include "game/entities/player/weapons/projectile/water/projectile_water.h"
#include "engine/scene/scene_registry.h"
#include "game/entities/dead_zone/dead_zone.h"
#include "game/entities/destructible/destructible.h"
#include "game/entities/stand_in/target_dummy.h"
#include "engine/physics/collision_shape_2d.h"
#include "game/entities/world/environment/fire/fire.h"
#include "game/global/object_pool.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/player/player_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

class ProjectileTest : public PlayerFixture {
protected:
    // A projectile of `scene` fired from `at` the way the weapon controller fires it; every
    // end of its use is counted in `ends`.
    template <class Kind = Projectile>
    Kind* launch(const char* scene, Vec2 at, Vec2 direction, float speed, int damage = 1, bool can_break = false) {
        // The pool may hand out an instance that was used before, so init and the position are set
        // afresh, and before prepare_for_use starts the new use.
        auto* shot = dynamic_cast<Kind*>(PoolManager::get().acquire(scene, tree->root()));
        shot->init(damage, speed, direction, can_break);
        shot->set_global_position(at);
        shot->prepare_for_use();
        // One-shot, because the instance goes back to the pool and is used again: a listener left
        // over would count the next use's end a second time. It holds its own share of the counter
        // and not the fixture, which may be gone when the notice comes.
        shot->on_destroyed.connect(shot, [counter = ends_counter] { ++*counter; }, engine::CONNECT_ONE_SHOT);
        return shot;
    }
    template <class T, class... Args>
    T* place(Vec2 at, Args&&... args) {
        T* node = tree->root()->create_child<T>(std::forward<Args>(args)...);
        node->set_global_position(at);
        return node;
    }
    // A crate or a defence block of the world as the maps place them (the origin is the middle
    // of its base), with `health` so that a test's hits leave it standing.
    Destructible* place_breakable(bool defence_block, Vec2 base, int health = 5) {
        auto* node = place_scene<Destructible>(defence_block ? DEFENCE_BLOCK_SCENE : CRATE_SCENE, base);
        // Both values are set together, so hits_taken starts at 0 and counts only what the test's
        // shots do.
        node->health = node->current_health = health;
        return node;
    }
    template <class T>
    T* place_scene(const char* scene, Vec2 at) {
        std::unique_ptr<engine::Node> made = engine::SceneRegistry::instance().instantiate(scene);
        // The typed pointer is taken before ownership moves to the tree; the node itself stays
        // where it is, so the pointer remains good afterwards.
        auto* node = dynamic_cast<T*>(made.get());
        tree->root()->add_child_node(std::move(made));
        node->set_global_position(at);
        return node;
    }
    static int hits_taken(const Destructible* breakable) { return breakable->health - breakable->current_health; }
    static constexpr const char* CRATE_SCENE = "entities/destructible/crate/crate";
    static constexpr const char* DEFENCE_BLOCK_SCENE = "entities/destructible/defence_block/defence_block";

    std::string animation(const Projectile* shot) const { return shot->animator->animation(); }
    // A projectile's scene path leads to its pool, and being available there means the use is over
    // and the instance can be handed out again.
    bool in_pool(const Projectile* shot) const {
        return PoolManager::get().find_pool(shot->scene_file_path())->is_available(shot);
    }

    // Outlives the test: a use still in flight ends when the tree is freed after it.
    std::shared_ptr<int> ends_counter = std::make_shared<int>(0);
    // A reference into the shared counter, so tests can write "ends = 0" while listeners keep the
    // number alive. It needs ends_counter to be declared, and so built, before it.
    int& ends = *ends_counter;
};

TEST_F(ProjectileTest, TheLaserFizzlesOnWallsAndDefenceBlocksAndVanishesInTargets) {
    struct Case {
        const char* name;
        // Places the target and gives back the check of what the hit did to it.
        std::function<std::function<void()>()> place_target;
        bool impact;
    };
    // The last column tells whether an impact animation plays before the end notice. The targets
    // stand about 50 px to the right of the shot, some 10 frames at 300 px/s, well within the 60
    // frames allowed.
    const Case cases[] = {
        {"wall", [this] { add_block({150, 90, 16, 40}); return [] {}; }, true},
        {"defence block",
         [this] {
             auto* block = place_breakable(true, {158, 118});
             return std::function<void()>([block] { EXPECT_EQ(hits_taken(block), 0) << "never called"; });
         },
         true},
        {"crate",
         [this] {
             auto* crate = place_breakable(false, {158, 118});
             return std::function<void()>([crate] { EXPECT_EQ(hits_taken(crate), 1); });
         },
         false},
        {"enemy",
         [this] {
             auto* dummy = place<TargetDummy>({158, 110});
             return std::function<void()>([dummy] { EXPECT_EQ(dummy->current_health, dummy->health - 1); });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Placing the target returns the check that belongs to it, so each row can look at its own
        // kind of damage after the shot is over.
        const std::function<void()> check = c.place_target();
        run_frames(2);
        ends = 0;
        auto* laser = launch(ProjectileLaser::SCENE_PATH, {100, 110}, {1, 0}, 300);
        // is_destroyed marks the end of the flight, not of the use. On a wall or a defence block
        // the notice follows only after the animation; in a crate or an enemy it has come by now.
        ASSERT_TRUE(run_until([&] { return laser->is_destroyed; }, 60));
        if (c.impact) {
            EXPECT_EQ(ends, 0) << "the impact plays first";
            EXPECT_EQ(animation(laser), "death");
            ASSERT_TRUE(run_until([&] { return ends > 0; }, 60));
        }
        EXPECT_EQ(ends, 1);
        check();
        run_frames(1);
        EXPECT_TRUE(in_pool(laser));
        // Clears away walls, breakables and dummies, so the next laser meets only its own target.
        // queue_free puts the deletion off, which keeps the child list intact while it is walked;
        // the frame after the loop carries it out.
        for (engine::Node* child : tree->root()->get_children()) {
            if (dynamic_cast<engine::StaticBody2D*>(child) || dynamic_cast<Destructible*>(child) || dynamic_cast<TargetDummy*>(child)) {
                child->queue_free();
            }
        }
        run_frames(1);
    }
}

TEST_F(ProjectileTest, EveryKindButTheLaserLetsTheDefenceBlockDecide) {
    struct Case {
        const char* name;
        const char* scene;
        bool can_break;
        int counted;
    };
    // The flag alone is not enough: the laser has it and still counts no hit, while the missile
    // shows both outcomes with and without it.
    const Case cases[] = {
        {"laser with the flag", ProjectileLaser::SCENE_PATH, true, 0},
        {"bomb with the flag", ProjectileBomb::SCENE_PATH, true, 1},
        {"missile without", ProjectileMissile::SCENE_PATH, false, 0},
        {"missile with the flag", ProjectileMissile::SCENE_PATH, true, 1},
        {"energy ball with the flag", ProjectileEnergy::SCENE_PATH, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = place_breakable(true, {150, 118});
        run_frames(2);
        launch(c.scene, {120, 100}, {1, 0}, 150, 1, c.can_break);
        // 30 frames at 150 px/s cover 75 px, and the block stands only 30 px away, so each kind
        // has reached it by the time the hits are read.
        run_frames(30);
        EXPECT_EQ(hits_taken(block), c.counted);
        block->queue_free();
        run_seconds(1.0);
    }
}

TEST_F(ProjectileTest, TheEnergyBallHitsEveryTargetOnceAndFliesOn) {
    auto* first = place<TargetDummy>({140, 110});
    auto* crate = place_breakable(false, {175, 118});
    auto* second = place<TargetDummy>({210, 110});
    add_block({228, 80, 8, 60});
    run_frames(2);
    auto* ball = launch(ProjectileEnergy::SCENE_PATH, {100, 110}, {1, 0}, 200, 2);
    // 0.7 s at 200 px/s take the ball 140 px to about x 240, past both dummies, the crate and the
    // wall that ends at x 236. It overlaps each target for several frames, so exactly 2 lost
    // points show that one pass counts as one hit.
    run_seconds(0.7);
    EXPECT_EQ(first->current_health, first->health - 2);
    EXPECT_EQ(hits_taken(crate), 2);
    EXPECT_EQ(second->current_health, second->health - 2);
    EXPECT_FALSE(ball->is_destroyed) << "walls and targets never stop it";
    EXPECT_GT(ball->global_position().x, 236);
    ASSERT_TRUE(run_until([&] { return ends > 0; }, 60)) << "it ends by leaving the screen";
    EXPECT_EQ(ends, 1);
}

TEST_F(ProjectileTest, BombsAndMissilesExplodeOnTheFirstTouchAndHurtOnlyThat) {
    for (const char* scene : {ProjectileBomb::SCENE_PATH, ProjectileMissile::SCENE_PATH}) {
        SCOPED_TRACE(scene);
        auto* near = place<TargetDummy>({130, 100});
        // Stands 20 px behind the first dummy and must stay unhurt: the explosion is only an
        // animation after the touch and does no damage around it.
        auto* far = place<TargetDummy>({150, 100});
        run_frames(2);
        ends = 0;
        auto* shot = launch(scene, {110, 100}, {1, 0}, 100, 3);
        ASSERT_TRUE(run_until([&] { return shot->is_destroyed; }, 60));
        EXPECT_EQ(animation(shot), "death");
        // The hit and the notice come apart: the damage is done at the touch, but the use is not
        // over until the explosion has played.
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(near->current_health, near->health - 3);
        EXPECT_EQ(far->current_health, far->health);
        ASSERT_TRUE(run_until([&] { return ends == 1; }, 120)) << "the explosion's end ends the use";
        near->queue_free();
        far->queue_free();
        run_frames(1);
    }
}

TEST_F(ProjectileTest, TheMissileAcceleratesAndFliesUpUnrotated) {
    auto* missile = launch<ProjectileMissile>(ProjectileMissile::SCENE_PATH, {0, 100}, {1, 0}, 100);
    // The view rides along, so that the missile stays on screen for the whole second.
    missile->create_child<engine::Camera2D>("Camera")->make_current();
    EXPECT_EQ(animation(missile), "fly");
    run_seconds(1.0);
    EXPECT_NEAR(missile->speed, 600.0f, 0.01f);
    // 100 x 1 + 500 / 2 x 1^2, stepped at 60 Hz.
    EXPECT_NEAR(missile->global_position().x, 350.0f, 5.0f);

    // Upward flight has an animation of its own and needs no turn, while a shot to the left uses
    // the sideways one turned by half a circle.
    auto* up = launch<ProjectileMissile>(ProjectileMissile::SCENE_PATH, {100, 200}, {0, -1}, 100);
    EXPECT_EQ(animation(up), "fly_vertical");
    EXPECT_EQ(up->rotation(), 0.0f);
    auto* left = launch<ProjectileMissile>(ProjectileMissile::SCENE_PATH, {100, 150}, {-1, 0}, 100);
    EXPECT_EQ(animation(left), "fly");
    EXPECT_NEAR(left->rotation(), 3.14159f, 1e-4f);
}

TEST_F(ProjectileTest, ADroppedBombFallsStraightAndAThrownOneArcs) {
    // The direction (1, 1) makes it a dropped bomb: x stays at exactly 60 in spite of the sideways
    // part, and after 0.5 s it has fallen 12.5 px. The one below, with (1, 0), is thrown.
    auto* dropped = launch<ProjectileBomb>(ProjectileBomb::SCENE_PATH, {60, 20}, {1, 1}, 50);
    auto* thrown = launch<ProjectileBomb>(ProjectileBomb::SCENE_PATH, {120, 20}, {1, 0}, 60);
    run_seconds(0.5);
    EXPECT_EQ(dropped->global_position().x, 60.0f);
    // An acceleration of 2 x speed: 100 px/s^2 for 0.5 s.
    EXPECT_NEAR(dropped->global_position().y, 20.0f + 0.5f * 100.0f * 0.25f, 1.0f);
    run_seconds(0.5);
    // The sideways part of the direction fades from 1 to 0 within the first second. The place is
    // kept here to show that x then stands still while the bomb goes on falling.
    const float x_after_one_second = thrown->global_position().x;
    EXPECT_NEAR(thrown->direction.x, 0.0f, 1e-5f);
    run_seconds(0.2);
    EXPECT_NEAR(thrown->global_position().x, x_after_one_second, 1e-3f) << "no sideways motion after 1 s";
    EXPECT_GT(thrown->global_position().y, 20.0f);
}

TEST_F(ProjectileTest, ADropletDousesPushesSplashesAndDriesUp) {
    // The three targets share x 130 but lie at different heights, so each droplet, fired 20 px to
    // their left at its own height, touches only the one meant for it.
    auto* fire = place_scene<Fire>(Fire::SCENE_PATH, {130, 118});
    auto* dummy = place<TargetDummy>({130, 60});
    auto* crate = place_breakable(false, {130, 178});
    run_frames(2);
    struct Case {
        const char* name;
        Vec2 from;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"fire", {110, 110}, [&] { EXPECT_DOUBLE_EQ(fire->strength(), fire->health - fire->douse_per_hit) << "one douse"; }},
        {"enemy", {110, 56}, [&] { EXPECT_EQ(dummy->current_health, dummy->health) << "a push without damage"; }},
        {"breakable", {110, 166}, [&] { EXPECT_EQ(hits_taken(crate), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends = 0;
        auto* drop = launch<ProjectileWater>(ProjectileWater::SCENE_PATH, c.from, {1, 0}, 150);
        // Dying begins with the splash and ends with the notice. The effect on the target is
        // checked in between, so it must already have happened at the touch.
        ASSERT_TRUE(run_until([&] { return drop->is_dying(); }, 30));
        EXPECT_EQ(animation(drop), "splash");
        c.check();
        ASSERT_TRUE(run_until([&] { return ends == 1; }, 60));
    }
    ends = 0;
    // Nothing lies in its way and it moves only 20 px, so time alone ends it: alive after 59
    // frames, dying at the 60th, one second. Its animation differs from the splash of a hit.
    auto* lone = launch<ProjectileWater>(ProjectileWater::SCENE_PATH, {20, 20}, {1, 0}, 20);
    run_frames(59);
    EXPECT_FALSE(lone->is_dying());
    run_frames(1);
    EXPECT_TRUE(lone->is_dying());
    EXPECT_EQ(animation(lone), "water_death");
    ASSERT_TRUE(run_until([&] { return ends == 1; }, 60));
}

// A kill zone ends every kind at once, even the energy ball that flies through targets, and
// the projectile goes back to its pool instead of being freed: a zone watching itself, and one
// watching another area (a pit, on no layer of its own), whose own shape lying in the line of
// fire kills nothing.
TEST_F(ProjectileTest, AKillZoneEndsEveryKindOnceAndSendsItBackToItsPool) {
    struct Case {
        const char* what;
        bool watches_pit;
        Vec2 zone_at;
    };
    const Case cases[] = {
        {"watching itself", false, {150, 110}},
        {"watching a pit, its own shape elsewhere", true, {400, 40}},
        {"watching a pit, its own shape in the line of fire", true, {132, 110}},
    };
    for (const auto& [what, watches_pit, zone_at] : cases) {
        SCOPED_TRACE(what);
        engine::Node* holder = tree->root()->create_child<engine::Node2D>("Holder");
        engine::Area2D* pit = nullptr;
        if (watches_pit) {
            pit = holder->create_child<engine::Area2D>("Pit");
            // On no layer, the pit cannot be found by others, but its mask still lets it notice
            // what enters. The zone therefore has to listen to the pit.
            pit->set_collision_layer(0);
            pit->set_collision_mask(DeadZone::DEFAULT_MASK);
            pit->create_child<engine::CollisionShape2D>("Shape", engine::Shape2D::rectangle({16, 60}));
            pit->set_global_position({150, 110});
        }
        auto made = std::make_unique<DeadZone>();
        // The path starts at the zone and goes up to the holder, so the pit must be the zone's
        // sibling and bear this very name. It is created first and thus already there when the
        // zone is added.
        if (watches_pit) made->area = "../Pit";
        DeadZone* zone = holder->add_child(std::move(made));
        zone->set_size({16, 60});
        zone->set_global_position(zone_at);
        for (const char* scene : {ProjectileLaser::SCENE_PATH, ProjectileEnergy::SCENE_PATH, ProjectileMissile::SCENE_PATH,
                                  ProjectileBomb::SCENE_PATH, ProjectileWater::SCENE_PATH}) {
            SCOPED_TRACE(scene);
            ends = 0;
            auto* shot = launch(scene, {110, 110}, {1, 0}, 150);
            ASSERT_TRUE(run_until([&] { return ends > 0; }, 30)) << "ended by the zone";
            EXPECT_LT(shot->global_position().x, 150.0f) << "as it reaches the zone";
            if (watches_pit) {
                // In the third row the zone's own shape lies around x 132. A shot killed by it
                // would have stopped short of 136; the pit, 16 px wide around x 150, begins at
                // 142.
                EXPECT_GT(shot->global_position().x, 136.0f) << "at the pit, past the zone's own shape";
            }
            run_frames(2);
            EXPECT_EQ(ends, 1);
            EXPECT_TRUE(in_pool(shot));
        }
        EXPECT_EQ(zone->get_parent(), holder) << "the zone stays";
        holder->queue_free();
        run_frames(1);
    }
}

// However a use ends, its listener hears of it once.
TEST_F(ProjectileTest, EveryUseEndsWithExactlyOneNotice) {
    struct Case {
        const char* name;
        Vec2 at;
        float speed;
        std::function<void(Projectile*)> end;
    };
    const Case cases[] = {
        {"destroyed twice", {100, 100}, 0, [](Projectile* p) {
             // Only the first call may end the use; the second destroy and the dissolve find it
             // ended and must add no further notice.
             p->destroy();
             p->destroy();
             p->dissolve_on_solid();
         }},
        {"its lifetime", {100, 100}, 0, [this](Projectile*) { run_seconds(10.1); }},
        {"fired off screen", {-50, 100}, 0, [this](Projectile* p) {
             // 11 frames are 0.183 s, just short of the 0.2 s, and two more make 0.217 s, just
             // past it.
             run_frames(11);
             EXPECT_FALSE(p->is_destroyed) << "the rule waits 0.2 s";
             run_frames(2);
         }},
        {"freed with its level", {100, 100}, 0, [](Projectile* p) { p->get_parent()->queue_free(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a level of its own as the projectile's parent, so the last row can free
        // it without touching the rest of the tree.
        engine::Node* level = tree->root()->create_child<engine::Node>("Level");
        ends = 0;
        auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileLaser::SCENE_PATH, level));
        shot->init(1, c.speed, {1, 0}, false);
        shot->set_global_position(c.at);
        shot->prepare_for_use();
        // Unlike the listener in launch this one is not one-shot, so a second notice would be
        // counted and fail the test.
        shot->on_destroyed.connect(level, [this] { ++ends; });
        // One case frees the level itself. The weak reference turns null then, so the clean-up
        // below neither touches a freed node nor queues one twice.
        const engine::WeakRef<engine::Node> alive(level);
        c.end(shot);
        run_frames(2);
        EXPECT_EQ(ends, 1);
        if (engine::Node* left = alive.get(); left && !left->is_queued_for_deletion()) left->queue_free();
        run_frames(1);
    }
}

TEST_F(ProjectileTest, AReusedProjectileKeepsTheOffScreenTimingOfItsNewUse) {
    auto* laser = launch(ProjectileLaser::SCENE_PATH, {100, 100}, {1, 0}, 0);
    run_frames(6);
    laser->destroy();
    run_frames(1);
    // The pool hands out its last free instance: the same one, now off screen.
    auto* again = launch(ProjectileLaser::SCENE_PATH, {-50, 100}, {1, 0}, 0);
    ASSERT_EQ(again, laser);
    // 6 + 1 + 8 = 15 frames, 0.25 s, have passed since the first launch, which is beyond the 0.2
    // s, but only 8 frames, 0.133 s, of the new use. Five more bring it to 0.217 s, and the rule
    // applies.
    run_frames(8);
    EXPECT_FALSE(again->is_destroyed) << "the old use's timer would have ended here";
    run_frames(5);
    EXPECT_TRUE(again->is_destroyed);
    // One notice for each use of the same instance: the first listener was spent on the first end,
    // and launch connected a new one for the second.
    EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace game::testing
