#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

class CharacterTest : public PhysicsFixture {
protected:
    WalkingBody* walker(Vec2 position, Vec2 size = {8, 12}) {
        return body<WalkingBody>(position, Shape2D::rectangle(size));
    }
};

// Each case: a map, where the 8x12 box starts, its walking speed and initial velocity, how
// many steps to run, and what must hold at the end.
struct SlideCase {
    const char* name;
    std::vector<std::string> map;
    Vec2 start;
    real_t walk;
    Vec2 velocity;
    int steps;
    bool on_floor;
    bool on_wall;
    bool on_ceiling;
    // Expected final position (box centre), within half a pixel.
    real_t x;
    real_t y;
};

TEST_F(CharacterTest, SlideCases) {
    const std::vector<SlideCase> cases = {
        {"lands on the floor", {"......", "......", "......", "######"}, {20, 4}, 0, {}, 60,
         true, false, false, 20, 18},
        {"walks into a wall", {"......#", "......#", "......#", "#######"}, {20, 18}, 120, {}, 40,
         true, true, false, 44, 18},
        {"jumps into a ceiling", {"######", "......", "......", "......", "######"}, {20, 26}, 0,
         {0, -400}, 2, false, false, true, 20, 14},
        {"falls fast onto a one-tile floor", {"....", "....", "....", "....", "....", "....",
                                             "....", "....", "....", "....", "####", "...."},
         {16, 4}, 0, {0, 600}, 30, true, false, false, 16, 74},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Node* child : tree.root()->get_children()) tree.root()->remove_child(child);
        tiles(c.map);
        auto* w = walker(c.start);
        w->walk_speed = c.walk;
        w->velocity = c.velocity;
        frames(c.steps);
        EXPECT_EQ(w->is_on_floor(), c.on_floor);
        EXPECT_EQ(w->is_on_wall(), c.on_wall);
        EXPECT_EQ(w->is_on_ceiling(), c.on_ceiling);
        EXPECT_NEAR(w->global_position().x, c.x, 0.5f);
        EXPECT_NEAR(w->global_position().y, c.y, 0.5f);
    }
}

TEST_F(CharacterTest, NoTunnellingThroughThinWallsAtGameSpeeds) {
    // A 8 px wall hit at 600 px/s (10 px per step) from every side.
    tiles({"..........", "..........", "....#.....", "..........", ".........."});
    struct Shot {
        Vec2 start;
        Vec2 velocity;
    };
    for (const Shot& s : {Shot{{4, 20}, {600, 0}}, Shot{{76, 20}, {-600, 0}}, Shot{{36, -30}, {0, 600}},
                          Shot{{36, 70}, {0, -600}}}) {
        auto* b = body<CharacterBody2D>(s.start, Shape2D::rectangle({4, 4}));
        for (int i = 0; i < 20; ++i) {
            b->velocity = s.velocity;
            b->move_and_slide();
        }
        const Vec2 p = b->global_position();
        bool stayed_on_its_side = false;
        if (s.velocity.x > 0) {
            stayed_on_its_side = p.x <= 30.01f;
        } else if (s.velocity.x < 0) {
            stayed_on_its_side = p.x >= 41.99f;
        } else if (s.velocity.y > 0) {
            stayed_on_its_side = p.y <= 14.01f;
        } else {
            stayed_on_its_side = p.y >= 25.99f;
        }
        EXPECT_TRUE(stayed_on_its_side) << p.x << "," << p.y;
        tree.root()->remove_child(b);
    }
}

TEST_F(CharacterTest, WalksUpAndDownSlopesWithoutLeavingTheFloor) {
    // Flat, a 45-degree hill up and down, flat, a shallow hill up and down, flat.
    tiles({
        "..........................",
        "........./\\...............",
        "......../##\\..ab##cd......",
        "##########################",
    });
    auto* w = walker({12, 18});
    w->floor_snap_length = 2;
    frames(10);
    ASSERT_TRUE(w->is_on_floor());
    w->walk_speed = 90;
    w->airborne_steps = 0;
    real_t highest = 1e9;
    frames(110);
    for (const Vec2& p : w->trail) highest = std::min(highest, p.y);
    EXPECT_EQ(w->airborne_steps, 0);
    EXPECT_GT(w->global_position().x, 165);
    EXPECT_NEAR(w->global_position().y, 18, 0.5f);
    // It climbed the 16 px hill on the way.
    EXPECT_LT(highest, 4);
}

TEST_F(CharacterTest, StandsStillOnASlope) {
    tiles({"......", "..../#", "../###", "######"});
    auto* w = walker({19, 0});
    frames(60);
    ASSERT_TRUE(w->is_on_floor());
    const Vec2 rest = w->global_position();
    frames(60);
    EXPECT_NEAR(w->global_position().x, rest.x, 0.05f);
    EXPECT_NEAR(w->global_position().y, rest.y, 0.05f);
    EXPECT_NEAR(w->get_floor_angle(), PI / 4, 0.01);
}

TEST_F(CharacterTest, OneWayPlatformHoldsFromAboveAndLetsThroughFromBelow) {
    // Layer 5 carries the platforms, as the game uses it.
    tiles({"......", "......", "======", "......", "......", "######"}, 1u << 4);
    tiles({"......", "......", "......", "......", "......", "######"});
    auto* w = walker({20, 0});
    w->set_collision_mask(1 | (1u << 4));
    frames(40);
    EXPECT_TRUE(w->is_on_floor());
    EXPECT_NEAR(w->global_position().y, 10, 0.5f);

    // Dropping through: the platform layer leaves the mask, the body moves 1 px down, falls,
    // and the layer comes back while it is below the platform's top.
    w->set_collision_mask_value(5, false);
    w->global_position();
    w->set_position(w->position() + Vec2(0, 1));
    frames(3);
    w->set_collision_mask_value(5, true);
    frames(40);
    EXPECT_TRUE(w->is_on_floor());
    EXPECT_NEAR(w->global_position().y, 34, 0.5f);

    // Jumping up through it from below and landing on top.
    w->velocity = {0, -300};
    frames(60);
    EXPECT_TRUE(w->is_on_floor());
    EXPECT_NEAR(w->global_position().y, 10, 0.5f);
}

TEST_F(CharacterTest, CarriedByAMovingPlatform) {
    tiles({"..........", "..........", "..........", "..........", "..........", ".........."});
    auto* lift = body<AnimatableBody2D>({40, 40}, Shape2D::rectangle({32, 8}));
    auto* w = walker({40, 20});
    frames(30);
    ASSERT_TRUE(w->is_on_floor());
    const real_t gap = lift->global_position().y - w->global_position().y;
    // The lift goes up 1 px and right 0.5 px per step, moved before the character steps.
    lift->set_physics_process_priority(-1);
    for (int i = 0; i < 40; ++i) {
        lift->set_position(lift->position() + Vec2(0.5f, -1));
        tree.step_frame();
        EXPECT_TRUE(w->is_on_floor()) << i;
    }
    EXPECT_NEAR(lift->global_position().y - w->global_position().y, gap, 0.1f);
    EXPECT_NEAR(w->global_position().x, 60, 0.1f);
    EXPECT_NEAR(lift->surface_velocity().y, -60, 0.5f);
    // Jumping off keeps the platform's velocity.
    w->velocity = {0, -100};
    tree.step_frame();
    EXPECT_FALSE(w->is_on_floor());
    EXPECT_NEAR(w->velocity.x, 30, 1);
}

TEST_F(CharacterTest, SlideCollisionsNameTheirColliders) {
    auto* map = tiles({"......#", "......#", "#######"});
    auto* w = walker({20, 10});
    w->walk_speed = 200;
    frames(30);
    ASSERT_GE(w->get_slide_collision_count(), 1);
    bool saw_wall = false;
    for (int i = 0; i < w->get_slide_collision_count(); ++i) {
        const auto* c = w->get_slide_collision(i);
        EXPECT_EQ(c->collider.get(), map);
        if (c->normal.x < -0.9f) saw_wall = true;
    }
    EXPECT_TRUE(saw_wall);
    EXPECT_NEAR(w->get_wall_normal().x, -1, 1e-3);
}

}  // namespace
}  // namespace engine::test
