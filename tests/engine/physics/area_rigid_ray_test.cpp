#include <functional>
#include <string>

#include "engine/physics/ray_cast_2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

using AreaTest = PhysicsFixture;

TEST_F(AreaTest, EnterAndExitInAStableOrderWithoutDuplicates) {
    area("Water", {0, 0}, {32, 32});
    area("Rope", {8, 0}, {8, 32});
    auto* box = body<StaticBody2D>({100, 0}, Shape2D::rectangle({4, 4}));
    box->set_name("Box");
    // The areas overlap each other from the start; each reports the other.
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Water enter Rope", "Rope enter Water"}));
    events.clear();
    // Moving in: both areas, in the order they joined the world.
    box->set_position({8, 0});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Water enter Box", "Rope enter Box"}))
        << ::testing::PrintToString(events);
    events.clear();
    frames(5);
    EXPECT_TRUE(events.empty());

    // Disabled and enabled again before the step: nothing to report.
    auto* shape = box->get_node<CollisionShape2D>("Shape");
    shape->set_disabled(true);
    shape->set_disabled(false);
    frames(1);
    EXPECT_TRUE(events.empty());
    // Disabled over a step: one exit each, then one entry each when enabled.
    shape->set_disabled(true);
    frames(2);
    shape->set_disabled(false);
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"Water exit Box", "Rope exit Box", "Water enter Box",
                                                "Rope enter Box"}))
        << ::testing::PrintToString(events);
}

TEST_F(AreaTest, RemovingBodiesAndAreasInsideCallbacksIsSafe) {
    auto* water = area("Water", {0, 0}, {32, 32});
    auto* rope = area("Rope", {8, 0}, {8, 32});
    auto* a = body<StaticBody2D>({4, 4}, Shape2D::rectangle({4, 4}));
    a->set_name("A");
    auto* b = body<StaticBody2D>({6, 6}, Shape2D::rectangle({4, 4}));
    b->set_name("B");
    std::unique_ptr<Node> removed_b;
    std::unique_ptr<Node> removed_rope;
    // The first entry removes the other body and the other area at once.
    water->body_entered.connect([&](Node2D* body) {
        if (body == a && !removed_b) {
            removed_b = tree.root()->remove_child(b);
            removed_rope = tree.root()->remove_child(rope);
        }
    });
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Water enter A"})) << ::testing::PrintToString(events);
    EXPECT_EQ(water->get_overlapping_bodies(), std::vector<Node2D*>{a});
    events.clear();
    // Freeing a body reports its exit at once, from its own exit of the tree.
    a->queue_free();
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Water exit A"}));
    EXPECT_FALSE(water->has_overlapping_bodies());
}

TEST_F(AreaTest, MasksAndMonitorableDecideWhatIsSeen) {
    auto* a = area("Sensor", {0, 0}, {32, 32});
    a->set_collision_mask(1u << 2);
    auto* seen = body<StaticBody2D>({0, 0}, Shape2D::circle(3));
    seen->set_collision_layer(1u << 2);
    auto* unseen = body<StaticBody2D>({4, 0}, Shape2D::circle(3));
    unseen->set_collision_layer(1);
    auto* quiet = area("Quiet", {0, 4}, {4, 4});
    quiet->set_collision_layer(1u << 2);
    quiet->set_monitorable(false);
    frames(1);
    EXPECT_EQ(a->get_overlapping_bodies(), std::vector<Node2D*>{seen});
    EXPECT_TRUE(a->get_overlapping_areas().empty());
}

TEST_F(AreaTest, AStillSensorOnNoLayerSeesWhatMovesIntoIt) {
    auto* sensor = area("Sensor", {0, 0}, {16, 16});
    sensor->set_collision_layer(0);
    sensor->set_collision_mask(1u << 1);
    auto* other = area("Other", {100, 0}, {8, 8});
    other->set_collision_layer(1u << 1);
    auto* box = body<StaticBody2D>({100, 40}, Shape2D::rectangle({4, 4}));
    box->set_collision_layer(1u << 1);
    box->set_name("Box");
    frames(2);
    events.clear();
    other->set_position({4, 0});
    box->set_position({-4, 0});
    frames(1);
    EXPECT_EQ(sensor->get_overlapping_areas(), std::vector<Area2D*>{other});
    EXPECT_EQ(sensor->get_overlapping_bodies(), std::vector<Node2D*>{box});
    other->set_position({100, 0});
    frames(1);
    EXPECT_TRUE(sensor->get_overlapping_areas().empty()) << "and what leaves it";
}

TEST_F(AreaTest, AnAreaOnNoLayerNoticesABodyThatArrivesAfterItSettled) {
    // Areas that only look (layer 0) are rechecked like the others when something moves near.
    auto* sensor = area("Sensor", {0, 0}, {16, 16});
    sensor->set_collision_layer(0);
    frames(5);
    auto* arriving = body<StaticBody2D>({100, 0}, Shape2D::rectangle({4, 4}));
    arriving->set_name("Box");
    frames(2);
    arriving->set_position({2, 0});
    frames(1);
    EXPECT_EQ(sensor->get_overlapping_bodies(), std::vector<Node2D*>{arriving});
}

// An area keeps a box free of tiles around it and skips the tiles while it stays inside: through
// tiles drawn and erased near it, its tile map moved and a second map added, it must see the
// tiles that an area newly placed where it is sees.
TEST_F(AreaTest, AnAreaMovingPastTilesSeesWhatANewAreaSees) {
    std::vector<std::string> rows(6, std::string(48, '.'));
    rows.push_back("......##..........#.............###.............");
    rows.push_back(std::string(48, '#'));
    auto* map = tiles(rows);
    Area2D* mover = area("Mover", {0, 4}, {4, 4});
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {20, [&] { map->set_cell(11, 2, TileCollision::SOLID); }},
        {34, [&] { map->set_cell(11, 2, TileCollision::NONE); }},
        {55, [&] { map->set_position({0, -4}); }},
        {70, [&] {
             auto* more = tiles({"................................................",
                                 "..........................................#####."});
             more->set_name("More");
             more->set_position({0, 4});
         }},
    };
    size_t next = 0;
    int touching = 0;
    for (int frame = 0; frame < 120; ++frame) {
        SCOPED_TRACE(frame);
        if (next < changes.size() && changes[next].first == frame) changes[next++].second();
        const Vec2 at{static_cast<real_t>(frame) * 3.1f, 4 + static_cast<real_t>(frame % 20) * 2.5f};
        mover->set_position(at);
        Area2D* probe = area("Probe", at, {4, 4});
        frames(1);
        EXPECT_EQ(mover->get_overlapping_bodies(), probe->get_overlapping_bodies());
        if (!probe->get_overlapping_bodies().empty()) ++touching;
        probe->queue_free();
    }
    EXPECT_GE(touching, 5) << "it met tiles several times";
    EXPECT_LT(touching, 100) << "and open air too";
}

// An area on no layer skips looking while nothing near the box it watches changes (one moving
// through open air, one standing still): each must report exactly what an area on a layer (which
// the area grid finds) reports beside it, through bodies and areas coming, going, moving into its
// way, changing layers (into and out of its mask) or becoming unmonitorable, and tiles drawn in
// its way.
TEST_F(AreaTest, AreaOnNoLayerReportsWhatALookingAreaReports) {
    struct Pair {
        Area2D* looking;
        Area2D* skipping;
    };
    const auto pair = [&](const std::string& name, Vec2 at) {
        Pair p{area("Looking" + name, at, {4, 4}), area("Skipping" + name, at, {4, 4})};
        p.looking->set_collision_layer(1u << 7);
        p.skipping->set_collision_layer(0);
        for (Area2D* a : {p.looking, p.skipping}) a->set_collision_mask(1 | 2);
        return p;
    };
    const Pair moving = pair("Moving", {0, 20});
    const Pair still = pair("Still", {52, 24});
    auto* map = tiles(std::vector<std::string>(4, std::string(48, '.')));
    auto* wall = body<StaticBody2D>({90, 20}, Shape2D::rectangle({8, 40}));
    wall->set_name("Wall");
    auto* mover = body<StaticBody2D>({60, 200}, Shape2D::rectangle({6, 6}));
    mover->set_name("Mover");
    Area2D* zone = area("Zone", {200, 20}, {10, 10});
    zone->set_collision_layer(2);
    auto* hidden = body<StaticBody2D>({250, 21}, Shape2D::rectangle({6, 6}));
    hidden->set_name("Hidden");
    hidden->set_collision_layer(0);
    // Inside the still pair on a layer outside their mask, until it comes onto one in it.
    auto* stranger = body<StaticBody2D>({54, 26}, Shape2D::rectangle({4, 4}));
    stranger->set_name("Stranger");
    stranger->set_collision_layer(4);
    const std::vector<std::pair<int, std::function<void()>>> changes = {
        {12, [&] { mover->set_position({48, 21}); }},
        {20, [&] { mover->set_position({49, 22}); }},
        {36, [&] { wall->queue_free(); }},
        {45, [&] { body<StaticBody2D>({150, 20}, Shape2D::circle(3))->set_name("Newcomer"); }},
        {50, [&] { stranger->set_collision_layer(1); }},
        {56, [&] { stranger->set_collision_layer(4); }},
        {62, [&] { mover->set_position({60, 21}); }},
        {66, [&] { mover->set_position({40, 200}); }},
        {70, [&] { zone->set_position({54, 20}); }},
        {78, [&] { zone->set_monitorable(false); }},
        {81, [&] { zone->set_monitorable(true); }},
        {90, [&] { zone->set_position({200, 20}); }},
        {99, [&] { hidden->set_collision_layer(1); }},
        {105, [&] { map->set_cell(35, 2, TileCollision::SOLID); }},
        {114, [&] { map->set_cell(35, 2, TileCollision::NONE); }},
    };
    size_t next = 0;
    for (int frame = 0; frame < 130; ++frame) {
        SCOPED_TRACE(frame);
        if (next < changes.size() && changes[next].first == frame) changes[next++].second();
        const Vec2 at{static_cast<real_t>(frame) * 2.5f, 20};
        moving.looking->set_position(at);
        moving.skipping->set_position(at);
        frames(1);
        for (const Pair& p : {moving, still}) {
            EXPECT_EQ(p.skipping->get_overlapping_bodies(), p.looking->get_overlapping_bodies());
            EXPECT_EQ(p.skipping->get_overlapping_areas(), p.looking->get_overlapping_areas());
        }
        EXPECT_EQ(still.looking->overlaps_body(stranger), frame >= 50 && frame < 56)
            << "the stranger is seen while on a layer of the mask, from the step it comes onto it";
    }
    for (const char* name : {"Moving", "Still"}) {
        SCOPED_TRACE(name);
        const std::string looking = std::string("Looking") + name + " ";
        const std::string skipping = std::string("Skipping") + name + " ";
        std::vector<std::string> seen_by_looking, seen_by_skipping;
        for (const std::string& e : events) {
            if (e.starts_with(looking)) seen_by_looking.push_back(e.substr(looking.size()));
            if (e.starts_with(skipping)) seen_by_skipping.push_back(e.substr(skipping.size()));
        }
        EXPECT_EQ(seen_by_skipping, seen_by_looking);
        EXPECT_GE(seen_by_looking.size(), 4u) << "it met changes of several kinds";

    }
}

TEST_F(PhysicsFixture, RigidBodyBounceSettlesAndSleeps) {
    tiles({"....", "....", "....", "....", "....", "####"});
    auto* ball = body<RigidBody2D>({16, 4}, Shape2D::circle(4));
    ball->bounce = 0.6f;
    ball->contact_monitor = true;
    ball->max_contacts_reported = 4;
    int entered = 0;
    ball->body_entered.connect([&](Node2D*) { ++entered; });
    real_t lowest = 0;
    int bounces = 0;
    real_t previous_vy = 0;
    for (int i = 0; i < 600 && !ball->sleeping(); ++i) {
        tree.step_frame();
        lowest = std::max(lowest, ball->global_position().y);
        if (previous_vy > 0 && ball->linear_velocity().y < 0) ++bounces;
        previous_vy = ball->linear_velocity().y;
    }
    EXPECT_TRUE(ball->sleeping());
    EXPECT_GE(bounces, 2);
    EXPECT_LE(lowest, 36.1f);
    EXPECT_NEAR(ball->global_position().y, 36, 0.1f);
    // Each landing is one contact: the bounces and the final rest.
    EXPECT_EQ(entered, bounces + 1);
    EXPECT_EQ(ball->get_contact_count(), 1);
    // Taking the floor away wakes it and it falls.
    tree.root()->get_node<TileMapCollision2D>("Tiles")->set_cell(1, 5, TileCollision::NONE);
    tree.root()->get_node<TileMapCollision2D>("Tiles")->set_cell(2, 5, TileCollision::NONE);
    frames(10);
    EXPECT_FALSE(ball->sleeping());
    EXPECT_GT(ball->global_position().y, 37);
}

TEST_F(PhysicsFixture, RayCastsHonourMasksExclusionsAndOneWaySides) {
    auto* near_wall = body<StaticBody2D>({20, 0}, Shape2D::rectangle({4, 40}));
    near_wall->set_collision_layer(1u << 1);
    auto* far_wall = body<StaticBody2D>({40, 0}, Shape2D::rectangle({4, 40}));
    auto* platform = body<StaticBody2D>({0, 30}, Shape2D::rectangle({40, 4}));
    platform->get_node<CollisionShape2D>("Shape")->set_one_way_collision(true);
    PhysicsWorld2D::RayQuery q;
    q.from = {0, 0};
    q.to = {60, 0};
    auto hit = world->intersect_ray(q);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near_wall);
    EXPECT_NEAR(hit->position.x, 18, 0.02f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3);
    q.collision_mask = 1;
    EXPECT_EQ(world->intersect_ray(q)->collider, far_wall);
    q.collision_mask = 0xFFFFFFFFu;
    q.exclude = {near_wall, far_wall};
    EXPECT_FALSE(world->intersect_ray(q));
    // Down onto the one-way platform hits it, up through it does not.
    PhysicsWorld2D::RayQuery down;
    down.from = {0, 10};
    down.to = {0, 50};
    ASSERT_TRUE(world->intersect_ray(down));
    EXPECT_NEAR(world->intersect_ray(down)->position.y, 28, 0.02f);
    PhysicsWorld2D::RayQuery up;
    up.from = {0, 50};
    up.to = {0, 10};
    EXPECT_FALSE(world->intersect_ray(up));

    // The node: excludes its parent body and follows added exceptions.
    auto* ray = near_wall->create_child<RayCast2D>("Ray");
    ray->target_position = {40, 0};
    ray->collision_mask = 0xFFFFFFFFu;
    ray->force_raycast_update();
    EXPECT_EQ(ray->get_collider(), far_wall);
    ray->add_exception(far_wall);
    frames(1);
    EXPECT_FALSE(ray->is_colliding());

    // Shape queries find what overlaps.
    PhysicsWorld2D::ShapeQuery sq;
    sq.shape = Shape2D::rectangle({6, 6});
    sq.transform = Transform2D::translation({20, 10});
    const auto hits = world->intersect_shape(sq);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, near_wall);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

TEST_F(PhysicsFixture, ContactHandlersMayFreeBodiesAndFrozenBodiesStay) {
    tiles({"......", "......", "......", "######"});
    auto* a = body<RigidBody2D>({12, 4}, Shape2D::rectangle({6, 6}));
    auto* b = body<RigidBody2D>({36, 4}, Shape2D::rectangle({6, 6}));
    auto* frozen = body<RigidBody2D>({24, 4}, Shape2D::rectangle({6, 6}));
    frozen->set_freeze(true);
    for (auto* r : {a, b}) {
        r->contact_monitor = true;
        r->max_contacts_reported = 2;
    }
    int a_contacts = 0;
    bool removed = false;
    // Landing frees the other body at once (removal from inside the world's signals).
    a->body_entered.connect(a, [&](Node2D*) {
        ++a_contacts;
        if (!removed) tree.root()->remove_child(b).reset();
        removed = true;
    });
    b->body_entered.connect(b, [&](Node2D*) {
        if (!removed) tree.root()->remove_child(a).reset();
        removed = true;
    });
    frames(60);
    // Exactly one of the two landed first and removed the other; nothing crashed.
    EXPECT_EQ(tree.root()->find_children("RigidBody2D*", false).size(), 2u);
    EXPECT_EQ(frozen->global_position(), Vec2(24, 4));
    EXPECT_LE(a_contacts, 1);
}

}  // namespace
}  // namespace engine::test
