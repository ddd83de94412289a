/*
 * Loads the physics test level from the asset folder and checks it as a whole: its nodes and tile
 * cells, a hero's walk through the rooms, the rendered picture and the repeatability of the
 * physics. Each test builds its own Level, which registers the classes, builds the map into a
 * tree, adds a camera director and looks up the nodes the tests use. The simulation advances only
 * through step_frame(), with no input from the tests. The last test folds the positions and
 * velocities of many steps into one hash, so a single number stands for a whole run.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "demo/demo_classes.h"
#include "demo/rect_area_2d.h"
#include "demo/shuttle_body_2d.h"
#include "demo/stand_in_box.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/renderer.h"
#include "engine/render/tile_map_layer.h"
#include "engine/scene/camera_director_2d.h"
#include "engine/scene/map_builder.h"

namespace engine::test {
namespace {

struct Level {
    Level() {
        // Registration comes before the build, which needs the classes for the nodes it makes. It
        // runs again for each Level in the same process, so it has to bear repetition.
        register_engine_classes();
        register_demo_classes();
        tree.root()->add_child_node(MapBuilder::build_level(MEKKANAUT_SOURCE_DIR "/assets", "physics_test_level"));
        director = tree.root()->create_child<CameraDirector2D>();
        tree.initialize();
        root = tree.root()->get_node_or_null<Node2D>("physics_test_level");
        hero = tree.root()->get_node_or_null<StandInBox>("physics_test_level/Objects/Hero");
        lift = tree.root()->get_node_or_null<ShuttleBody2D>("physics_test_level/Objects/Lift");
    }
    SceneTree tree;
    // These pointers are borrowed from the tree and are null when the path is not found, so tests
    // check those they depend on.
    Node2D* root = nullptr;
    StandInBox* hero = nullptr;
    ShuttleBody2D* lift = nullptr;
    CameraDirector2D* director = nullptr;
};

// Folds the four bytes of a float into an FNV-1a hash, lowest byte first. Working on the bits
// makes the smallest difference count, even 0 against -0. It relies on real_t being 32 bits wide.
void mix(uint64_t& hash, real_t value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFFu;
        hash *= 1099511628211ull;
    }
}

TEST(TestLevelTest, LoadsEveryPartWithoutWarnings) {
    // The capture has to exist before the Level, because the warnings it looks for are raised
    // while the constructor loads the map.
    ScopedLogCapture log;
    Level level;
    EXPECT_TRUE(log.warnings().empty()) << ::testing::PrintToString(log.warnings());
    ASSERT_TRUE(level.root);
    EXPECT_EQ(level.root->scene_file_path(), "levels/physics_test_level");
    auto* solid = level.root->get_node_or_null<TileMapCollision2D>("Solid");
    auto* one_way = level.root->get_node_or_null<TileMapCollision2D>("OneWay");
    ASSERT_TRUE(solid && one_way);
    EXPECT_EQ(solid->collision_layer(), 1u);
    EXPECT_EQ(one_way->collision_layer(), 16u);
    EXPECT_EQ(solid->get_cell(9, 24), TileCollision::SLOPE_45_UP_RIGHT);
    EXPECT_EQ(one_way->get_cell(40, 20), TileCollision::ONE_WAY);
    ASSERT_TRUE(level.hero && level.lift);
    EXPECT_EQ(level.hero->scene_file_path(), "engine/stand_in_box");
    EXPECT_EQ(level.tree.get_nodes_in_group("water").size(), 1u);
    EXPECT_EQ(level.tree.get_nodes_in_group("rope_climb").size(), 1u);
    EXPECT_EQ(level.tree.get_nodes_in_group("virtual_cameras").size(), 3u);
}

TEST(TestLevelTest, HeroWalksThroughTheRoomsAndTheCameraFollows) {
    Level level;
    ASSERT_TRUE(level.hero);
    int landed = 0;
    bool saw_second_room = false;
    for (int i = 0; i < 900; ++i) {
        level.tree.step_frame();
        if (level.hero->is_on_floor()) ++landed;
        const Vec2 p = level.hero->global_position();
        // Stops at the first step that leaves the rooms and prints the step and place, so a fall
        // through the floor shows where it began.
        ASSERT_TRUE(p.x > 16 && p.x < 752 && p.y > 16 && p.y < 208) << i << ": " << p.x << "," << p.y;
        if (level.director->active_camera() && level.director->active_camera()->name() == "Room2") saw_second_room = true;
    }
    EXPECT_GT(landed, 300);
    EXPECT_TRUE(saw_second_room);
}

TEST(TestLevelTest, DrawsTilesBackgroundAndTheStandIn) {
    Level level;
    level.tree.step_frame();
    auto* tiles = level.root->get_node_or_null<TileMapLayer>("Solid/Tiles");
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->get_cell({0, 0}), 0);
    Canvas canvas;
    Renderer().render(level.tree, canvas);
    const Image& image = canvas.image();
    // The frame's top-left tile, the background and the stand-in's blue body.
    EXPECT_EQ(image.get_pixel(0, 0), (Rgba8{0x94, 0xb0, 0xc2, 255}));
    EXPECT_EQ(image.get_pixel(100, 50), (Rgba8{0x1d, 0x25, 0x40, 255}));
    // Subtracting the view's corner turns the world position into canvas pixels. The window around
    // it is 12 x 16, 192 pixels, of which more than 20 must be blue.
    const Vec2 hero = level.hero->global_position() - level.director->view_rect().position;
    int blue = 0;
    for (int y = -8; y < 8; ++y) {
        for (int x = -6; x < 6; ++x) {
            if (image.get_pixel(static_cast<int>(hero.x) + x, static_cast<int>(hero.y) + y) == Rgba8{0x3b, 0x5d, 0xc9, 255}) ++blue;
        }
    }
    EXPECT_GT(blue, 20);
}

uint64_t run_scripted(int steps) {
    Level level;
    uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < steps; ++i) {
        level.tree.step_frame();
        const Vec2 p = level.hero->global_position();
        mix(hash, p.x);
        mix(hash, p.y);
        mix(hash, level.hero->velocity.x);
        mix(hash, level.hero->velocity.y);
        mix(hash, level.lift->global_position().y);
    }
    return hash;
}

TEST(TestLevelTest, TenThousandStepsAreDeterministic) {
    // Both runs share one process, so equal hashes also show that nothing left over from the first
    // Level changes the second.
    const uint64_t first = run_scripted(10000);
    const uint64_t second = run_scripted(10000);
    EXPECT_EQ(first, second);
    // Changes to the physics that move anything show up here: update the figure on purpose.
    EXPECT_EQ(first, 8794680532599985959ull) << "hash " << first;
}

}  // namespace
}  // namespace engine::test
