// The barrel and its mouse: one release per barrel and only on screen, a small health pickup
// one time in ten, the mouse in the room the camera shows; the mouse's hop out toward the
// hero, its run at 66.7 px/s, hops over low walls and turns at high ones.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area_2d.h"
#include "engine/physics/static_body_2d.h"
#include "engine/render/animated_sprite_2d.h"
#include "game/entities/enemy/mouse_in_barrel/barrel.h"
#include "game/entities/enemy/mouse_in_barrel/mouse_in_barrel.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_dead_state.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_jump_state.h"
#include "game/entities/enemy/mouse_in_barrel/states/mouse_in_barrel_run_state.h"
#include "game/entities/state_machine/base_state_machine.h"
#include "game/entities/world/rooms/room.h"
#include "game/global/camera_manager.h"
#include "game/global/service_locator.h"
#include "tests/game/entities/enemy/enemy_fixture.h"

namespace game::testing {
namespace {

using engine::Vec2;

// Top of the floor. Since y grows downward, the other heights in these tests are written as
// offsets from it, and smaller values are higher up.
constexpr float FLOOR_Y = 180;
constexpr const char* SMALL_HEAL = "tests/enemy/small_heal";

// Puts the real hero on a 256 px wide floor and publishes him through ServiceLocator. The tests
// start a release either by moving him onto a barrel, which covers touch and screen checks, or by
// calling release() directly when only its result matters. A mouse is then found in the tree or
// placed by itself, and followed through the states of its state machine.
class MouseInBarrelTest : public EnemyFixture {
protected:
    // The base set-up must come first, because the blocks and the hero go into the tree it
    // prepares. The heal scene is registered before any barrel can ask for it, and a few frames
    // let the hero settle before a test begins.
    void SetUp() override {
        EnemyFixture::SetUp();
        // A bare node with a distinctive name is enough: the tests count heals by that name and
        // check where they appear.
        engine::SceneRegistry::instance().register_scene(SMALL_HEAL, [] { return std::make_unique<engine::Node2D>("SmallHeal"); });
        floor = add_block({{0, FLOOR_Y}, {256, 16}});
        spawn({40, FLOOR_Y - 1});
        ServiceLocator::instance()->PlayerInstance = hero;
        run_frames(5);
    }
    Barrel* place_barrel(Vec2 at) {
        Barrel* barrel = place<Barrel>(Barrel::SCENE_PATH, at);
        barrel->small_heal = SMALL_HEAL;
        return barrel;
    }
    // Walks the tree from top, itself included, with an explicit stack. Siblings come out in
    // reverse order, so callers should rely on the count or on a single result. Nodes queued for
    // deletion are still found until they leave the tree, and the pointers returned own nothing.
    template <class T>
    std::vector<T*> all_under(engine::Node* top) const {
        std::vector<T*> found;
        std::vector<engine::Node*> stack{top};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            for (engine::Node* child : node->get_children()) stack.push_back(child);
            if (auto* wanted = dynamic_cast<T*>(node)) found.push_back(wanted);
        }
        return found;
    }
    BaseState* state(MouseInBarrel* mouse) const { return mouse->state_machine->current_state; }
    engine::StaticBody2D* floor = nullptr;
};

TEST_F(MouseInBarrelTest, TheHerosTouchReleasesOnceAndOnlyOnScreen) {
    Barrel* barrel = place_barrel({300, FLOOR_Y - 8});
    hero->set_global_position({300, FLOOR_Y - 1});
    run_frames(3);
    EXPECT_FALSE(barrel->is_spawned) << "off screen: nothing, and it stays ready";
    // The hero is moved away before the barrel comes on screen, so the touch further down is a new
    // one made after the seeding.
    hero->set_global_position({40, FLOOR_Y - 1});
    barrel->set_global_position({150, FLOOR_Y - 8});
    run_frames(3);
    // Seeded just before the touch: any other random draw in between could shift the sequence and
    // yield a heal instead of a mouse.
    seed_for_a_mouse(*tree);
    hero->set_global_position({150, FLOOR_Y - 1});
    run_frames(2);
    EXPECT_TRUE(barrel->is_spawned);
    EXPECT_EQ(barrel->sprite->animation(), "spent");
    std::vector<MouseInBarrel*> mice = all_under<MouseInBarrel>(tree->root());
    ASSERT_EQ(mice.size(), 1u);
    EXPECT_EQ(mice[0]->get_parent(), barrel->get_parent()) << "no rooms here: beside its barrel";
    // He leaves and comes back so that the spent barrel gets a second entry, not just a continued
    // overlap.
    hero->set_global_position({40, FLOOR_Y - 1});
    run_frames(3);
    hero->set_global_position({150, FLOOR_Y - 1});
    run_frames(3);
    EXPECT_EQ(all_under<MouseInBarrel>(tree->root()).size(), 1u)
        << "a spent barrel releases nothing more";
}

TEST_F(MouseInBarrelTest, OneReleaseInTenIsASmallHealthPackOverAThousandTouches) {
    auto* room = tree->root()->create_child<Room>("Room");
    room->set_position({128, 112});
    CameraManager::instance()->current_room = room;
    Barrel* barrel = place_barrel({150, FLOOR_Y - 8});
    // The fixed seed makes the thousand draws repeat from run to run, so the bounds at the end
    // cannot fail by chance now and then.
    tree->rng().set_seed(2026);
    int heals = 0;
    int mice = 0;
    for (int touch = 0; touch < 1000; ++touch) {
        // Clearing the flag rearms the same barrel; the first release sets it again, which must
        // make the second call do nothing.
        barrel->is_spawned = false;
        barrel->release();
        barrel->release();  // a second touch in the same frame
        run_frames(1);
        int released = 0;
        for (engine::Node* child : tree->root()->get_children()) {
            if (child->name() != "SmallHeal") continue;
            EXPECT_EQ(static_cast<engine::Node2D*>(child)->global_position(), barrel->spawn_point->global_position());
            // Deletion is deferred, so the child list stays intact during this loop. The extra
            // frame at the end of each round removes the node before the next count.
            child->queue_free();
            ++heals;
            ++released;
        }
        for (engine::Node* child : room->enemies_container->get_children()) {
            auto* mouse = dynamic_cast<MouseInBarrel*>(child);
            ASSERT_NE(mouse, nullptr) << "the camera's room takes the mouse";
            // A heal stays exactly on the spawn point, but the mouse has already moved for a
            // frame, about 1.1 px at 66.7 px/s, hence the tolerance.
            EXPECT_NEAR(mouse->global_position().x, barrel->spawn_point->global_position().x, 1.5f);
            child->queue_free();
            ++mice;
            ++released;
        }
        ASSERT_EQ(released, 1) << "touch " << touch;
        run_frames(1);
    }
    EXPECT_EQ(heals + mice, 1000);
    // One in ten of 1000 is 100 with a standard deviation of about 9.5, so 70 to 130 allows
    // roughly three deviations either way.
    EXPECT_GE(heals, 70);
    EXPECT_LE(heals, 130);
}

TEST_F(MouseInBarrelTest, TheMouseHopsOutTowardTheHeroAndRunsOnThatWayAt667PixelsASecond) {
    Barrel* barrel = place_barrel({150, FLOOR_Y - 8});
    seed_for_a_mouse(*tree);
    barrel->release();
    run_frames(1);
    std::vector<MouseInBarrel*> mice = all_under<MouseInBarrel>(tree->root());
    ASSERT_EQ(mice.size(), 1u);
    MouseInBarrel* mouse = mice[0];
    EXPECT_TRUE(clip_playing(barrel->spawn_sound));
    EXPECT_EQ(mouse->telemetry_name(), "mouse_in_barrel");
    EXPECT_EQ(state(mouse), mouse->jump_state);
    EXPECT_EQ(mouse->facing(), -1.0f) << "the hero is to its left";
    EXPECT_LT(mouse->velocity.y, 0.0f) << "a hop";
    ASSERT_TRUE(run_until([&] { return state(mouse) == mouse->run_state; }, 120));
    EXPECT_EQ(mouse->sprite->animation(), "run");
    run_frames(2);
    const float x = mouse->global_position().x;
    run_seconds(0.5);
    // Running left lowers x, so start minus end is positive: about 33.3 px in 0.5 s, or 66.7 px/s.
    EXPECT_NEAR((x - mouse->global_position().x) / 0.5f, 4000.0f / 60.0f, 1.0f);
    hero->set_global_position({250, FLOOR_Y - 1});
    run_seconds(0.2);
    EXPECT_EQ(mouse->facing(), -1.0f) << "it never turns toward the hero again";
}

// Each case builds its obstacle ahead of a new mouse on the same floor, lets it run, and clears
// everything away again. The low ceiling's underside is at y 156 and the wall's top at 172, which
// leaves 16 px to hop through and must make the mouse turn.
TEST_F(MouseInBarrelTest, HopsLowWallsWithRoomAboveAndTurnsAtHighWallsAndUnderLowCeilings) {
    struct Case {
        const char* what;
        std::vector<engine::Rect2> blocks;
        float floor_end;  // the floor stops here (a lower floor beyond)
        bool passes;
    };
    const Case cases[] = {
        {"a knee-high wall", {{{130, FLOOR_Y - 8}, {16, 8}}}, 256, true},
        {"a knee-high wall under a low ceiling", {{{130, FLOOR_Y - 8}, {16, 8}}, {{100, 148}, {80, 8}}}, 256, false},
        {"a full wall", {{{130, FLOOR_Y - 60}, {16, 60}}}, 256, false},
        {"the floor's end", {}, 130, true},
    };
    hero->set_global_position({240, FLOOR_Y - 1});
    run_frames(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::StaticBody2D*> made;
        for (const engine::Rect2& rect : c.blocks) made.push_back(add_block(rect));
        if (c.floor_end < 256) {
            // The shared floor is only taken off its collision layer, not freed, so it can be
            // restored after the case. Two blocks replace it: one ending at floor_end and one 20
            // px lower from there to x = 256.
            floor->set_collision_layer(0);
            made.push_back(add_block({{0, FLOOR_Y}, {c.floor_end, 16}}));
            made.push_back(add_block({{c.floor_end, FLOOR_Y + 20}, {256 - c.floor_end, 16}}));
        }
        auto* mouse = place<MouseInBarrel>(MouseInBarrel::SCENE_PATH, {100, FLOOR_Y - 4});
        ASSERT_EQ(mouse->facing(), 1.0f);
        // At 66.7 px/s this is about 100 px of running. An unhindered mouse ends well past 150,
        // beyond the wall's far side at 146, while one turned back near 130 has time to get below
        // 120.
        run_seconds(1.5);
        EXPECT_EQ(state(mouse), mouse->run_state) << "running on";
        EXPECT_TRUE(mouse->is_on_floor());
        if (c.passes) {
            EXPECT_GT(mouse->global_position().x, 150.0f);
            EXPECT_EQ(mouse->facing(), 1.0f);
        } else {
            EXPECT_LT(mouse->global_position().x, 120.0f);
            EXPECT_EQ(mouse->facing(), -1.0f);
        }
        mouse->queue_free();
        for (engine::StaticBody2D* block : made) block->queue_free();
        floor->set_collision_layer(Enemy::SOLID_LAYER);
        // The frame lets the queued deletions happen, so the next case does not meet the old
        // blocks or the old mouse.
        run_frames(1);
    }
}

TEST_F(MouseInBarrelTest, AKilledMouseReportsItsNameAndFallsThroughTheFloor) {
    auto* mouse = place<MouseInBarrel>(MouseInBarrel::SCENE_PATH, {100, FLOOR_Y - 4});
    run_seconds(0.5);
    mouse->take_damage(mouse->health, {1, 0});
    EXPECT_EQ(kills, std::vector<std::string>{"mouse_in_barrel"});
    EXPECT_EQ(state(mouse), mouse->dead_state);
    EXPECT_EQ(mouse->sprite->animation(), "dead");
    // With an empty mask the body collides with nothing, and that is what lets it drop through the
    // floor.
    EXPECT_EQ(mouse->collision_mask(), 0u);
    run_seconds(1.0);
    // The floor is 16 px thick, so this height is its underside: the mouse has gone right through
    // and not just sunk in.
    EXPECT_GT(mouse->global_position().y, FLOOR_Y + 16);
}

}  // namespace
}  // namespace game::testing
