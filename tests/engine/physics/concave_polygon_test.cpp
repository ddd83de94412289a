#include "engine/physics/collision_polygon_2d.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

// A U-shaped block 96 wide and 64 high at (100, 100): walls 32 wide on either side of a notch
// 32 wide and 40 deep, whose floor is at y = 140.
class ConcavePolygonTest : public PhysicsFixture {
protected:
    ConcavePolygonTest() {
        auto* ground = tree.root()->create_child<StaticBody2D>("U");
        ground->set_position({100, 100});
        shape = ground->create_child<CollisionPolygon2D>(
            "Shape", std::vector<Vec2>{{0, 0}, {32, 0}, {32, 40}, {64, 40}, {64, 0}, {96, 0}, {96, 64}, {0, 64}});
        block = ground;
    }

    std::optional<PhysicsWorld2D::RayHit> ray(Vec2 from, Vec2 to) {
        PhysicsWorld2D::RayQuery q;
        q.from = from;
        q.to = to;
        return world->intersect_ray(q);
    }

    StaticBody2D* block = nullptr;
    CollisionPolygon2D* shape = nullptr;
};

TEST_F(ConcavePolygonTest, CharacterFallsIntoTheNotchAndRestsOnItsFloor) {
    EXPECT_TRUE(shape->shape().is_concave());
    EXPECT_GE(shape->shape().parts().size(), 3u);
    // A 12 x 16 body dropped over the notch, well above the walls.
    auto* hero = body<WalkingBody>({148, 60}, Shape2D::rectangle({12, 16}));
    frames(90);
    EXPECT_TRUE(hero->is_on_floor());
    EXPECT_NEAR(hero->global_position().y, 140 - 8, 0.05);
    EXPECT_NEAR(hero->global_position().x, 148, 0.01);
    // Walking right it stops at the notch's inner wall (x = 164), not on top of the block.
    hero->walk_speed = 60;
    frames(60);
    EXPECT_NEAR(hero->global_position().x, 164 - 6, 0.05);
    EXPECT_NEAR(hero->global_position().y, 140 - 8, 0.05);
    EXPECT_TRUE(hero->is_on_wall());
}

TEST_F(ConcavePolygonTest, RaysHitTheEdgesTheOutlineHas) {
    struct Case {
        const char* what;
        Vec2 from, to;
        Vec2 position, normal;
    };
    const Case cases[] = {
        {"down into the notch", {148, 50}, {148, 200}, {148, 140}, {0, -1}},
        {"down onto the left wall", {110, 50}, {110, 200}, {110, 100}, {0, -1}},
        {"right from inside the notch", {140, 120}, {300, 120}, {164, 120}, {-1, 0}},
        {"left from inside the notch", {160, 130}, {0, 130}, {132, 130}, {1, 0}},
        {"up from below", {180, 250}, {180, 0}, {180, 164}, {0, 1}},
        {"in from the right", {300, 150}, {0, 150}, {196, 150}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = ray(c.from, c.to);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->position.x, c.position.x, 0.01);
        EXPECT_NEAR(hit->position.y, c.position.y, 0.01);
        EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4);
        EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4);
        EXPECT_EQ(hit->collider, block);
    }
    // Across the open top of the notch nothing is hit.
    EXPECT_FALSE(ray({140, 110}, {156, 110}));
    // Reshaping the polygon at run time takes effect: filled in, the notch is solid.
    shape->set_polygon({{0, 0}, {96, 0}, {96, 64}, {0, 64}});
    const auto filled = ray({148, 50}, {148, 200});
    ASSERT_TRUE(filled);
    EXPECT_NEAR(filled->position.y, 100, 0.01);
}

}  // namespace
}  // namespace engine::test
