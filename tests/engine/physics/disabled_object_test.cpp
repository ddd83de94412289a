// Disabled collision objects (process mode DISABLED, on the object or on a parent) are out of
// the world: bodies block nothing, rays and shape queries miss them, areas detect nothing and
// are not detected. Enabled again, they come back where they are then.
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

class DisabledObjectTest : public PhysicsFixture {
protected:
    // Disables or enables `object` itself, or through a parent made for it.
    void set_disabled(Node* object, bool disabled) {
        Node* target = through_parent ? object->get_parent() : object;
        target->set_process_mode(disabled ? ProcessMode::DISABLED : ProcessMode::INHERIT);
    }
    // Where new objects go: the root, or a holder node when disabling through the parent.
    Node* holder() {
        if (!through_parent) return tree.root();
        if (!holder_) holder_ = tree.root()->create_child<Node2D>("Holder");
        return holder_;
    }
    // A ray against bodies, or against areas only.
    bool ray_hits(Vec2 from, Vec2 to, bool areas = false) {
        PhysicsWorld2D::RayQuery query;
        query.from = from;
        query.to = to;
        query.collide_with_bodies = !areas;
        query.collide_with_areas = areas;
        return world->intersect_ray(query).has_value();
    }
    bool through_parent = false;
    Node2D* holder_ = nullptr;
};

TEST_F(DisabledObjectTest, DisabledStaticBodyBlocksNothingUntilEnabledWhereItIsThen) {
    for (const bool parent : {false, true}) {
        SCOPED_TRACE(parent ? "through the parent" : "itself");
        through_parent = parent;
        auto* floor = body<StaticBody2D>({0, 100}, Shape2D::rectangle({200, 8}), holder());
        auto* hero = body<WalkingBody>({0, 80}, Shape2D::rectangle({8, 16}));
        hero->gravity = 600;
        frames(60);
        ASSERT_TRUE(hero->is_on_floor());
        EXPECT_NEAR(hero->global_position().y, 88, 0.05);

        set_disabled(floor, true);
        EXPECT_FALSE(floor->is_in_world());
        EXPECT_FALSE(ray_hits({50, 0}, {50, 200}));
        PhysicsWorld2D::ShapeQuery query;
        query.shape = Shape2D::rectangle({4, 4});
        query.transform = Transform2D::translation({50, 100});
        EXPECT_TRUE(world->intersect_shape(query).empty());
        frames(30);
        EXPECT_GT(hero->global_position().y, 120) << "falls through the disabled floor";

        // Moved while disabled: it comes back at its new place, below the falling hero.
        floor->set_position({0, hero->global_position().y + 60});
        frames(1);
        EXPECT_FALSE(ray_hits({50, 0}, {50, 400}));
        set_disabled(floor, false);
        EXPECT_TRUE(floor->is_in_world());
        EXPECT_TRUE(ray_hits({50, 0}, {50, 400}));
        frames(60);
        EXPECT_TRUE(hero->is_on_floor());
        EXPECT_NEAR(hero->global_position().y, floor->global_position().y - 12, 0.05);

        floor->queue_free();
        hero->queue_free();
        frames(1);
    }
}

TEST_F(DisabledObjectTest, DisabledAreaReportsNothingAndIsNotSeen) {
    for (const bool parent : {false, true}) {
        SCOPED_TRACE(parent ? "through the parent" : "itself");
        through_parent = parent;
        events.clear();
        auto* sensor = area("Sensor", {0, 0}, {32, 32}, holder());
        auto* watcher = area("Watcher", {40, 0}, {64, 64});
        auto* box = body<StaticBody2D>({100, 0}, Shape2D::rectangle({4, 4}));
        box->set_name("Box");
        set_disabled(sensor, true);
        frames(1);
        EXPECT_TRUE(events.empty()) << "the disabled sensor is neither detected nor detecting";
        box->set_position({0, 0});
        frames(2);
        EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
        EXPECT_FALSE(sensor->has_overlapping_bodies());
        EXPECT_FALSE(ray_hits({-4, -50}, {-4, 50}, true));

        // Enabled: the box inside and the watcher it now overlaps are reported once.
        sensor->set_position({16, 0});
        set_disabled(sensor, false);
        frames(2);
        EXPECT_EQ(events, (std::vector<std::string>{"Sensor enter Box", "Sensor enter Watcher", "Watcher enter Sensor"}))
            << ::testing::PrintToString(events);
        events.clear();

        // Disabled with overlaps: each side reports the exit at once, and entries come back
        // when it is enabled again, so enters and exits stay paired.
        set_disabled(sensor, true);
        EXPECT_EQ(events, (std::vector<std::string>{"Watcher exit Sensor", "Sensor exit Box", "Sensor exit Watcher"}))
            << ::testing::PrintToString(events);
        events.clear();
        frames(2);
        EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
        set_disabled(sensor, false);
        frames(1);
        EXPECT_EQ(events, (std::vector<std::string>{"Sensor enter Box", "Sensor enter Watcher", "Watcher enter Sensor"}))
            << ::testing::PrintToString(events);

        sensor->queue_free();
        watcher->queue_free();
        box->queue_free();
        frames(1);
    }
}

TEST_F(DisabledObjectTest, DisabledRigidBodyStopsAndResumesWithItsVelocity) {
    body<StaticBody2D>({0, 200}, Shape2D::rectangle({400, 8}));
    auto* box = body<RigidBody2D>({0, 0}, Shape2D::rectangle({8, 8}));
    box->can_sleep = false;
    box->set_linear_velocity({60, 0});
    frames(10);
    const Vec2 parked_at = box->global_position();
    const Vec2 velocity = box->linear_velocity();
    box->set_process_mode(ProcessMode::DISABLED);
    frames(30);
    EXPECT_EQ(box->global_position(), parked_at) << "no gravity, no motion while disabled";
    EXPECT_EQ(box->linear_velocity(), velocity);
    box->set_process_mode(ProcessMode::INHERIT);
    frames(1);
    EXPECT_GT(box->global_position().x, parked_at.x);
    EXPECT_GT(box->global_position().y, parked_at.y);
}

TEST_F(DisabledObjectTest, ObjectsEnteringUnderADisabledParentStayOut) {
    auto* parked = tree.root()->create_child<Node2D>("Parked");
    parked->set_process_mode(ProcessMode::DISABLED);
    auto* floor = body<StaticBody2D>({0, 100}, Shape2D::rectangle({200, 8}), parked);
    EXPECT_FALSE(floor->is_in_world());
    EXPECT_FALSE(ray_hits({0, 0}, {0, 200}));
    // Moved out from under the disabled parent, it joins the world.
    floor->reparent(tree.root());
    EXPECT_TRUE(floor->is_in_world());
    EXPECT_TRUE(ray_hits({0, 0}, {0, 200}));
    // A child that is always processed still leaves with a disabled parent only if it inherits.
    floor->set_process_mode(ProcessMode::ALWAYS);
    floor->reparent(parked);
    EXPECT_TRUE(floor->is_in_world());
    EXPECT_EQ(world->object_count(), 1u);
}

}  // namespace
}  // namespace engine::test
