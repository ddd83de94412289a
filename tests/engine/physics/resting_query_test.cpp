// A character at rest, a ray that has not moved and a motion asked again keep their last answers
// while nothing near them changes; every kind of change near them (a body moving, coming, going,
// changing layers or shapes, tiles changing) makes them look again.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/physics/ray_cast_2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// Casts `ray` now and checks its answer against a fresh cast of the world along the same ray
// with the same mask, leaving out `exclude`; whether it hit.
bool casts_as_a_fresh_ray_would(PhysicsWorld2D& world, RayCast2D& ray,
                                std::vector<const CollisionObject2D*> exclude = {}) {
    ray.force_raycast_update();
    PhysicsWorld2D::RayQuery fresh;
    fresh.from = ray.global_position();
    fresh.to = fresh.from + ray.target_position;
    fresh.collision_mask = ray.collision_mask;
    fresh.exclude = std::move(exclude);
    const auto hit = world.intersect_ray(fresh);
    EXPECT_EQ(ray.is_colliding(), hit.has_value());
    if (!hit || !ray.is_colliding()) return false;
    EXPECT_EQ(ray.get_collider(), hit->collider);
    EXPECT_EQ(ray.get_collider_shape(), hit->shape);
    EXPECT_EQ(ray.get_collision_point(), hit->position);
    EXPECT_EQ(ray.get_collision_normal(), hit->normal);
    return true;
}

TEST_F(PhysicsFixture, ChangeLogTellsWhetherABoxCanHaveChanged) {
    auto* near = body<StaticBody2D>({0, 0}, Shape2D::rectangle({8, 8}));
    auto* far = body<StaticBody2D>({500, 0}, Shape2D::rectangle({8, 8}));
    StaticBody2D* newcomer = nullptr;
    frames(1);
    const Rect2 box({-10, -10}, {20, 20});
    struct Case {
        const char* what;
        std::function<void()> change;
        bool unchanged;
    };
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"a far body moves", [&] { far->set_position({520, 0}); }, true},
        {"a near body moves", [&] { near->set_position({1, 0}); }, false},
        {"a near body changes layer", [&] { near->set_collision_layer(2); }, false},
        {"a near body's shape changes", [&] { near->get_node<CollisionShape2D>("Shape")->set_disabled(true); }, false},
        {"a body comes near", [&] { newcomer = body<StaticBody2D>({4, 4}, Shape2D::circle(2)); }, false},
        {"a near body is disabled", [&] { newcomer->set_process_mode(ProcessMode::DISABLED); }, false},
        {"a near body is enabled", [&] { newcomer->set_process_mode(ProcessMode::INHERIT); }, false},
        {"a near body goes", [&] { newcomer->queue_free(); }, false},
        {"too many far changes to list", [&] {
             for (int i = 0; i < 100; ++i) {
                 far->set_position({600.0f + static_cast<real_t>(i), 0});
                 world->flush();
             }
         }, false},
        {"tiles change anywhere", [&] { tiles({"#"}, 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t stamp = world->change_stamp();
        c.change();
        frames(1);
        EXPECT_EQ(world->unchanged_since(stamp, box), c.unchanged);
        EXPECT_TRUE(world->unchanged_since(world->change_stamp(), box));
    }
}

TEST_F(PhysicsFixture, ChangeLogByLayerCountsOnlyTheLayersAsked) {
    auto* solid = body<StaticBody2D>({0, 0}, Shape2D::rectangle({8, 8}));
    auto* other = body<StaticBody2D>({2, 0}, Shape2D::rectangle({8, 8}));
    other->set_collision_layer(2);
    auto* far_solid = body<StaticBody2D>({500, 0}, Shape2D::rectangle({8, 8}));
    auto* far_other = body<StaticBody2D>({500, 50}, Shape2D::rectangle({8, 8}));
    far_other->set_collision_layer(2);
    frames(1);
    const Rect2 box({-10, -10}, {20, 20});
    // A change elsewhere, many times over, on `moving`'s layer: its log keeps only the latest.
    const auto flood = [&](StaticBody2D* moving, real_t x) {
        for (int i = 0; i < 100; ++i) {
            moving->set_position({x + static_cast<real_t>(i), 0});
            world->flush();
        }
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool unchanged_on_layer_1;
        bool unchanged_at_all;
    };
    const Case cases[] = {
        {"a near body on another layer moves", [&] { other->set_position({3, 0}); }, true, false},
        {"too many changes on another layer, one near", [&] {
             flood(far_other, 600);
             other->set_position({2, 0});
         }, true, false},
        {"a near body on the layer moves among many on another", [&] {
             flood(far_other, 600);
             solid->set_position({1, 0});
             flood(far_other, 700);
         }, false, false},
        {"a near body comes onto the layer", [&] { other->set_collision_layer(3); }, false, false},
        {"too many far changes on the layer", [&] { flood(far_solid, 600); }, false, false},
        {"a body that was once on the layer leaves it", [&] { other->set_collision_layer(2); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t stamp = world->change_stamp();
        c.change();
        frames(1);
        EXPECT_EQ(world->unchanged_since(stamp, box, 1u), c.unchanged_on_layer_1);
        EXPECT_EQ(world->unchanged_since(stamp, box), c.unchanged_at_all);
        EXPECT_TRUE(world->unchanged_since(world->change_stamp(), box, 1u));
    }
}

TEST_F(PhysicsFixture, RestingCharacterFollowsEveryChangeUnderIt) {
    auto* floor = body<StaticBody2D>({0, 100}, Shape2D::rectangle({200, 8}));
    auto* hero = body<WalkingBody>({0, 80}, Shape2D::rectangle({8, 16}));
    frames(60);
    ASSERT_TRUE(hero->is_on_floor());
    ASSERT_NEAR(hero->global_position().y, 88, 0.05);
    frames(30);
    EXPECT_TRUE(hero->is_on_floor()) << "still standing, step after step";
    EXPECT_EQ(hero->get_floor_normal(), Vec2(0, -1));

    // The floor rises by 2 px: pushed up with it.
    floor->set_position({0, 98});
    frames(2);
    EXPECT_TRUE(hero->is_on_floor());
    EXPECT_NEAR(hero->global_position().y, 86, 0.05);
    // A block placed half a pixel into his side pushes him out.
    body<StaticBody2D>({7.5f, 80}, Shape2D::rectangle({8, 8}));
    frames(1);
    EXPECT_LT(hero->global_position().x, -0.4f);
    EXPECT_TRUE(hero->is_on_floor());
    // The floor turns off its layer: he falls.
    floor->set_collision_layer(0);
    frames(10);
    EXPECT_FALSE(hero->is_on_floor());
    EXPECT_GT(hero->global_position().y, 90);
}

TEST_F(PhysicsFixture, RestingCharacterFollowsItsOwnChanges) {
    body<StaticBody2D>({0, 100}, Shape2D::rectangle({200, 8}));
    auto* hero = body<WalkingBody>({0, 80}, Shape2D::rectangle({8, 16}));
    // On a layer of its own, which its motions never meet.
    hero->set_collision_layer(2);
    frames(60);
    ASSERT_TRUE(hero->is_on_floor());
    ASSERT_NEAR(hero->global_position().y, 88, 0.05);
    frames(30);
    hero->get_node<CollisionShape2D>("Shape")->set_shape(Shape2D::rectangle({8, 20}));
    frames(2);
    EXPECT_NEAR(hero->global_position().y, 86, 0.05) << "a taller shape stands higher";
    EXPECT_TRUE(hero->is_on_floor());
    hero->set_collision_mask(2);
    frames(10);
    EXPECT_FALSE(hero->is_on_floor()) << "nothing on its new mask holds it";
    EXPECT_GT(hero->global_position().y, 88);
}

TEST_F(PhysicsFixture, RayThatHasNotMovedStillSeesChanges) {
    auto* ray = tree.root()->create_child<RayCast2D>("Ray");
    ray->set_position({4, 0});
    ray->target_position = {0, 100};
    frames(1);
    EXPECT_FALSE(ray->is_colliding());
    frames(5);
    auto* block = body<StaticBody2D>({4, 50}, Shape2D::rectangle({8, 8}));
    frames(1);
    ASSERT_TRUE(ray->is_colliding()) << "a body placed across it";
    EXPECT_EQ(ray->get_collider(), block);
    EXPECT_NEAR(ray->get_collision_point().y, 46, 0.05);
    frames(5);
    EXPECT_TRUE(ray->is_colliding());
    block->set_position({4, 60});
    frames(1);
    EXPECT_NEAR(ray->get_collision_point().y, 56, 0.05) << "follows the body's move";
    ray->add_exception(block);
    frames(1);
    EXPECT_FALSE(ray->is_colliding()) << "an exception counts at once";
    ray->clear_exceptions();
    ray->collision_mask = 2;
    frames(1);
    EXPECT_FALSE(ray->is_colliding()) << "so does the mask";
    ray->collision_mask = 1;
    frames(1);
    EXPECT_TRUE(ray->is_colliding());
    block->queue_free();
    frames(2);
    EXPECT_FALSE(ray->is_colliding()) << "the body is gone";
    tiles({".", ".", ".", ".", ".", ".", ".", ".", "#"});
    frames(1);
    EXPECT_TRUE(ray->is_colliding()) << "tiles drawn under it";
}

TEST_F(PhysicsFixture, WalkingRayAnswersAsAFreshCastWould) {
    // A knee-high wall ray walking right, as an enemy's does, over open floor where things
    // change a few pixels ahead of it (inside the box it found empty).
    tiles({"........................................", "########################################"});
    auto* ray = tree.root()->create_child<RayCast2D>("Ray");
    ray->set_enabled(false);
    ray->target_position = {6, 0};
    auto* block = body<StaticBody2D>({300, 0}, Shape2D::rectangle({4, 4}));
    auto* other_layer = body<StaticBody2D>({300, 20}, Shape2D::rectangle({4, 4}));
    other_layer->set_collision_layer(2);
    frames(1);
    WeakRef<CollisionObject2D> excepted;
    // `x` px beyond the ray's end, at its height.
    const auto ahead = [&](real_t x) { return ray->global_position() + ray->target_position + Vec2(x, 0); };
    const std::function<void()> changes[] = {
        [&] { block->set_position(ahead(4)); },
        [&] { block->set_position({300, 0}); },
        [&] { other_layer->set_position(ahead(4)); },   // on a layer the ray does not meet
        [&] { other_layer->set_collision_layer(3); },   // ... until it comes onto its layer
        [&] {
            ray->add_exception(other_layer);
            excepted = other_layer;
        },
        [&] { other_layer->queue_free(); },
        [&] { body<StaticBody2D>(ahead(3), Shape2D::circle(1)); },
        [&] { ray->collision_mask = 3; },
        [&] {
            const int cell = static_cast<int>(ahead(2).x / 8);
            tiles({std::string(static_cast<size_t>(cell), '.') + "#"});
        },
    };
    int hits = 0;
    for (int step = 0; step < 280; ++step) {
        SCOPED_TRACE(step);
        ray->set_position({20 + 0.5f * static_cast<real_t>(step), 4});
        if (step % 30 == 5 && static_cast<size_t>(step / 30) < std::size(changes)) changes[step / 30]();
        frames(1);
        std::vector<const CollisionObject2D*> exclude;
        // Freed, it is excepted no more.
        if (excepted) exclude = {excepted.get()};
        hits += casts_as_a_fresh_ray_would(*world, *ray, exclude);
    }
    EXPECT_GT(hits, 20) << "the changes put something in its way now and then";
}

// An exception on an object that is then freed hides no newcomer: freed memory is soon handed
// out again (in an optimised build mostly to the next object of the same size), and an
// exception kept by address would let the ray pass through the new body.
TEST_F(PhysicsFixture, ExceptionOfAFreedObjectHidesNoNewcomer) {
    auto* ray = tree.root()->create_child<RayCast2D>("Ray");
    ray->target_position = {0, 100};
    auto* excepted = body<StaticBody2D>({0, 50}, Shape2D::rectangle({8, 8}));
    ray->add_exception(excepted);
    frames(1);
    EXPECT_FALSE(ray->is_colliding());
    const void* freed_at = excepted;
    excepted->queue_free();
    frames(1);
    // Newcomers across the ray, each nearer its start, until one takes the freed address.
    std::vector<StaticBody2D*> newcomers;
    for (int i = 0; i < 8 && (newcomers.empty() || newcomers.back() != freed_at); ++i) {
        newcomers.push_back(body<StaticBody2D>({0, 60.0f - static_cast<real_t>(i)}, Shape2D::rectangle({8, 8})));
    }
    frames(1);
    SCOPED_TRACE(newcomers.back() == freed_at ? "the nearest took the freed address" : "no address reused");
    ASSERT_TRUE(ray->is_colliding());
    EXPECT_EQ(ray->get_collider(), newcomers.back());
    EXPECT_TRUE(casts_as_a_fresh_ray_would(*world, *ray));
}

// A pit ray pointing down just ahead of a walker's foot, walking both ways over a floor of
// solid, sloped and one-way tiles with gaps, while the floor changes under and ahead of it: each
// step it hits what a fresh cast hits, at the same point with the same normal.
TEST_F(PhysicsFixture, PitRayWalkingOverTheFloorAnswersAsAFreshCastWould) {
    // Each walk on a floor of its own, one below the other.
    real_t floor_y = 0;
    for (const real_t speed : {0.37f, -0.61f}) {
        SCOPED_TRACE(speed);
        auto* map = tiles({"..................................................",
                           "####/##=##..###ab##\\###cd####=##/.####...##########",
                           "##################################################"});
        map->set_position({0, floor_y});
        auto* ray = tree.root()->create_child<RayCast2D>("Ray");
        ray->set_enabled(false);
        ray->target_position = {0, 8};
        auto* block = body<StaticBody2D>({500, 0}, Shape2D::rectangle({4, 4}));
        frames(1);
        const real_t start = speed > 0 ? 6 : 390;
        const auto ahead = [&](real_t x) { return ray->global_position() + Vec2(x * (speed > 0 ? 1 : -1), 4); };
        const std::function<void()> changes[] = {
            [&] { block->set_position(ahead(3)); },
            [&] { block->set_position({500, 0}); },
            [&] {
                const Vec2i cell = map->world_to_cell(ahead(6) + Vec2(0, 4));
                map->set_cell(cell.x, cell.y, TileCollision::NONE);
            },
            [&] { ray->collision_mask = 2; },
            [&] { ray->collision_mask = 1; },
            [&] { body<StaticBody2D>(ahead(5), Shape2D::circle(2)); },
        };
        int hits = 0;
        int misses = 0;
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            ray->set_position({start + speed * static_cast<real_t>(step), floor_y + 6});
            if (step % 90 == 40 && static_cast<size_t>(step / 90) < std::size(changes)) changes[step / 90]();
            frames(1);
            (casts_as_a_fresh_ray_would(*world, *ray) ? hits : misses) += 1;
        }
        EXPECT_GT(hits, 300) << "mostly over the floor";
        EXPECT_GT(misses, 20) << "and over its gaps";
        floor_y += 64;
    }
}

// A body asking the same motion again (as one wedged where it cannot move does for each slide)
// gets the answer worked out afresh after any change.
TEST_F(PhysicsFixture, RepeatedMotionFollowsEveryChange) {
    auto* map = tiles({"....", "....", "....", "....", "####"});
    auto* block = body<StaticBody2D>({40, 8}, Shape2D::rectangle({8, 8}));
    // On no layer: nobody else hears of its own changes, but its motions must still see them.
    auto* mover = body<CharacterBody2D>({12, 24}, Shape2D::rectangle({8, 8}));
    mover->set_collision_layer(0);
    frames(1);
    auto ask = [&](Vec2 motion) {
        KinematicCollision2D c;
        const bool hit = world->body_test_motion(*mover, mover->global_transform(), motion, {}, c);
        return std::tuple{hit, c.travel, c.normal, c.collider.get(), c.collider_shape_index};
    };
    const Vec2 motion{40, 8};
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"the block moves into the way", [&] { block->set_position({30, 28}); }},
        {"the block goes", [&] {
             block->queue_free();
             frames(1);
         }},
        {"the mover's shape grows", [&] {
             mover->get_node<CollisionShape2D>("Shape")->set_shape(Shape2D::rectangle({8, 14}));
         }},
        {"a tile appears in the way", [&] { map->set_cell(2, 3, TileCollision::SOLID); }},
        {"the mover's mask leaves the tiles' layer", [&] { mover->set_collision_mask(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = ask(motion);
        EXPECT_EQ(ask(motion), before) << "asked again at once";
        c.change();
        const auto now = ask(motion);
        // Another motion in between: the answer is worked out again.
        ask({1, 0});
        EXPECT_EQ(now, ask(motion));
        if (std::string(c.what) != "nothing") {
            EXPECT_NE(now, before) << "the change must show";
        }
    }
}

// A walking character keeps the obstacles it gathered from one step to the next while nothing
// on its layers changes near it: its motions answer as motions worked out afresh would, through
// every kind of change a few pixels from it, while a body on another layer moves every step.
TEST_F(PhysicsFixture, KeptObstaclesAnswerAsAFreshGatheringWould) {
    auto* map = tiles({"........................................", "........................................",
                       "........................................", "########################################"});
    auto* walker = body<WalkingBody>({20, 20}, Shape2D::rectangle({8, 8}));
    walker->walk_speed = 30;
    auto* block = body<StaticBody2D>({300, 0}, Shape2D::rectangle({4, 4}));
    auto* slope = body<StaticBody2D>({300, 0}, Shape2D::convex_polygon({{0, 4}, {4, 0}, {4, 4}}));
    auto* busy = body<StaticBody2D>({0, 0}, Shape2D::rectangle({4, 4}));
    busy->set_collision_layer(2);
    // Left out of the fresh motions only: far away, it changes nothing but their gathering.
    auto* far = body<StaticBody2D>({-500, 0}, Shape2D::rectangle({4, 4}));
    frames(1);
    const auto ahead = [&](real_t x, real_t y = 0) { return walker->global_position() + Vec2(x, y); };
    const std::function<void()> changes[] = {
        [&] { block->set_position(ahead(7, -2)); },
        [&] { block->set_position(ahead(6, -1)); },
        [&] { block->set_collision_layer(2); },
        [&] { block->set_collision_layer(1); },
        [&] { block->get_node<CollisionShape2D>("Shape")->set_shape(Shape2D::rectangle({4, 9})); },
        [&] { slope->set_position(ahead(-9, 1)); },
        [&] { block->set_process_mode(ProcessMode::DISABLED); },
        [&] { block->set_process_mode(ProcessMode::INHERIT); },
        [&] { map->set_cell(static_cast<int>(ahead(10).x / 8), 2, TileCollision::SLOPE_45_UP_RIGHT); },
        [&] { block->queue_free(); },
        [&] { body<RigidBody2D>(ahead(8, -6), Shape2D::rectangle({4, 4})); },
    };
    auto ask = [&](Vec2 motion, bool fresh) {
        KinematicCollision2D c;
        PhysicsWorld2D::MotionParams params;
        if (fresh) params.exclude = {far};
        const bool hit = world->body_test_motion(*walker, walker->global_transform(), motion, params, c);
        return std::tuple{hit, c.travel, c.normal, c.collider.get(), c.collider_shape_index, c.position};
    };
    int hits = 0;
    for (int step = 0; step < 240; ++step) {
        SCOPED_TRACE(step);
        busy->set_position({static_cast<real_t>(step), 0});
        if (step % 20 == 10 && static_cast<size_t>(step / 20) < std::size(changes)) changes[step / 20]();
        world->flush();
        // The walker's kept list first (as its next move would find it), then lists gathered afresh.
        const Vec2 motions[] = {{1, 0}, {-1, 0.5f}, {0, 1}};
        std::vector<decltype(ask({}, false))> kept;
        for (const Vec2 motion : motions) kept.push_back(ask(motion, false));
        for (size_t i = 0; i < std::size(motions); ++i) {
            EXPECT_EQ(kept[i], ask(motions[i], true));
            hits += std::get<0>(kept[i]) ? 1 : 0;
        }
        frames(1);
    }
    EXPECT_GT(walker->global_position().x, 60) << "it walked on";
    EXPECT_GT(hits, 240) << "the floor and the changes were in the way";
}

}  // namespace
}  // namespace engine::test
