// What the three ground Snarvels share: map properties reach their tunables under the names
// level designers use, and a slope they can climb is no wall to them.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/class_db.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/static_body_2d.h"
#include "game/entities/enemy/snarvel_jackhammer/snarvel_jack_hammer.h"
#include "game/entities/enemy/snarvel_shield/snarvel_shield.h"
#include "game/entities/enemy/snarvel_walker_jumper/snarvel_walker_jumper.h"
#include "tests/game/entities/enemy/ground_snarvel_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Each row builds a fresh enemy from its scene, writes one property by name through ClassDB, then
// reads the C++ field back with the row's own lambda. Writing by name and reading by member is
// what ties the two together: a name bound to another field fails on the value. The property
// strings must match the bound names letter for letter, "knokback" included.
TEST_F(GroundSnarvelFixture, MapPropertiesReachTheTunablesOfEachKind) {
    struct Case {
        const char* scene;
        const char* property;
        double value;
        std::function<double(GroundSnarvel&)> read;
    };
    const Case cases[] = {
        {SnarvelJackHammer::SCENE_PATH, "speed", 1200, [](GroundSnarvel& e) { return e.speed; }},
        {SnarvelJackHammer::SCENE_PATH, "gravity", 900, [](GroundSnarvel& e) { return e.gravity; }},
        {SnarvelJackHammer::SCENE_PATH, "jump_force", 45,
         [](GroundSnarvel& e) { return dynamic_cast<SnarvelJackHammer&>(e).jump_force; }},
        {SnarvelJackHammer::SCENE_PATH, "knokback", 70,
         [](GroundSnarvel& e) { return dynamic_cast<SnarvelJackHammer&>(e).knokback; }},
        {SnarvelShield::SCENE_PATH, "check_player_distance", 64,
         [](GroundSnarvel& e) { return dynamic_cast<SnarvelShield&>(e).check_player_distance; }},
        {SnarvelShield::SCENE_PATH, "health", 5, [](GroundSnarvel& e) { return e.health; }},
        {SnarvelWalkerJumper::SCENE_PATH, "jump_force", 90,
         [](GroundSnarvel& e) { return dynamic_cast<SnarvelWalkerJumper&>(e).jump_force; }},
        {SnarvelWalkerJumper::SCENE_PATH, "check_player_distance", 80,
         [](GroundSnarvel& e) { return dynamic_cast<SnarvelWalkerJumper&>(e).check_player_distance; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.property);
        auto made = engine::SceneRegistry::instance().instantiate(c.scene);
        auto* snarvel = dynamic_cast<GroundSnarvel*>(made.get());
        ASSERT_NE(snarvel, nullptr);
        // The property is a C string, so wrapping the literal in std::string compares text and not
        // pointers. Health goes in as an integer Variant, and its 5 must stay equal to the 5 in
        // the table, because the check below compares with the row's value.
        const engine::Variant value = c.property == std::string("health") ? engine::Variant(int64_t{5})
                                                                          : engine::Variant(c.value);
        EXPECT_TRUE(engine::ClassDB::instance().set(*snarvel, c.property, value));
        EXPECT_DOUBLE_EQ(c.read(*snarvel), c.value);
    }
}

// A 45-degree ramp from x = 100 up to a shelf 40 px high at x = 140.
TEST_F(GroundSnarvelFixture, ASlopeTheyCanWalkUpIsNoWall) {
    auto* ramp = tree->root()->create_child<engine::StaticBody2D>("Ramp");
    // The hypotenuse rises 44 px over 44 px. Starting 4 px under the floor makes it cross floor
    // level at x = 100, so the foot of the ramp has no upright lip to bump into.
    ramp->create_child<engine::CollisionShape2D>(
        "Shape", engine::Shape2D::convex_polygon({{96, FLOOR_Y + 4}, {140, FLOOR_Y - 40}, {140, FLOOR_Y + 4}}));
    // The block's top left corner is the ramp's upper corner, so ramp and shelf join without a
    // step.
    add_block({{140, FLOOR_Y - 40}, {200, 40}});
    hold_hero_at({240, 60});
    SnarvelJackHammer* hammer = place<SnarvelJackHammer>(SnarvelJackHammer::SCENE_PATH, 60);
    SnarvelShield* shield = place<SnarvelShield>(SnarvelShield::SCENE_PATH, 70);
    shield->check_player_distance = 1000;
    run_seconds(3.0);
    // The casts give both elements one pointer type; a braced list of two different pointer types
    // would not compile here.
    for (GroundSnarvel* snarvel : {static_cast<GroundSnarvel*>(hammer), static_cast<GroundSnarvel*>(shield)}) {
        SCOPED_TRACE(snarvel->telemetry_name());
        EXPECT_EQ(snarvel->facing(), 1.0f) << "never turned";
        // Facing alone could be right again after two turns, so the position is checked as well:
        // 150 is 10 px past the ramp's top at 140.
        EXPECT_GT(snarvel->global_position().x, 150);
        EXPECT_LT(snarvel->global_position().y, FLOOR_Y - 40) << "up on the shelf";
    }
}

}  // namespace
}  // namespace game::testing
