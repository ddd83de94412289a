// The last fight's props as the player sees them at 256x224: the girder over the arena, the
// lever on the wall, a bomb on the floor and two robots, each drawn where it stands over the
// citadel's dark backdrop. With MEKKANAUT_BOSS_SHOTS set to a folder the picture is kept there.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/renderer.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_bomb.h"
#include "game/entities/bosses/level_5/grimshank/grimshank_lever.h"
#include "game/entities/bosses/level_5/grimshank/spike_girder.h"
#include "game/entities/bosses/level_5/grimshank/tavrok.h"
#include "game/entities/player/weapons/projectile/laser/projectile_laser.h"
#include "game/global/pool_manager.h"
#include "tests/game/entities/enemy/hazard_probe.h"

namespace game::testing {
namespace {

using engine::Rgba8;
using engine::Vec2;

constexpr float FLOOR_Y = 192;

class GrimshankPropsPictureTest : public HazardFixture {
protected:
    // `count` laser bolts of 1 handed to the girder where it hangs.
    void shoot(SpikeGirder& girder, int count) {
        for (int i = 0; i < count; ++i) {
            auto* shot = dynamic_cast<Projectile*>(PoolManager::get().acquire(ProjectileLaser::SCENE_PATH, tree->root()));
            ASSERT_TRUE(shot);
            shot->init(1, 0, {1, 0}, false);
            shot->set_global_position(girder.global_position());
            shot->prepare_for_use();
            girder.catch_projectile(*shot);
        }
    }
    engine::Canvas picture(const std::string& name) {
        engine::Canvas canvas;
        engine::Renderer().render(*tree, canvas);
        if (const char* folder = std::getenv("MEKKANAUT_BOSS_SHOTS")) {
            canvas.save_png((std::filesystem::path(folder) / (name + ".png")).string());
        }
        return canvas;
    }
    // How many pixels of `colour` the picture has within `box` (x, y, width, height).
    static int count(const engine::Canvas& canvas, engine::Rect2i box, Rgba8 colour) {
        int found = 0;
        for (int y = box.y; y < box.y + box.h; ++y) {
            for (int x = box.x; x < box.x + box.w; ++x) found += canvas.image().get_pixel(x, y) == colour ? 1 : 0;
        }
        return found;
    }
};

TEST_F(GrimshankPropsPictureTest, EachPropDrawsItsOwnColoursWhereItStands) {
    auto* backdrop = tree->root()->create_child<engine::Polygon2D>("Backdrop");
    backdrop->set_polygon({{0, 0}, {256, 0}, {256, 224}, {0, 224}});
    backdrop->set_vertical_gradient(engine::Color::from_rgba8(0x1a, 0x1c, 0x2c), engine::Color::from_rgba8(0x29, 0x36, 0x6f));
    backdrop->set_z_index(-20);
    auto* floor = tree->root()->create_child<engine::Polygon2D>("Floor");
    floor->set_polygon({{0, FLOOR_Y}, {256, FLOOR_Y}, {256, 224}, {0, 224}});
    floor->set_color(engine::Color::from_rgba8(0x56, 0x6c, 0x86));
    floor->set_z_index(-10);
    add_block({{0, FLOOR_Y}, {256, 32}});

    SpikeGirder* girder = place<SpikeGirder>(SpikeGirder::SCENE_PATH, {128, 70},
                                             [](SpikeGirder& g) { g.show_health_bar = true; });
    place<GrimshankLever>(GrimshankLever::SCENE_PATH, {14, FLOOR_Y - 40});
    place<GrimshankBomb>(GrimshankBomb::SCENE_PATH, {150, FLOOR_Y - 4});
    auto* bomb = place<GrimshankBomb>(GrimshankBomb::SCENE_PATH, {200, FLOOR_Y - 4});
    auto* left = place<Tavrok>(Tavrok::SCENE_PATH, {48, 104});
    auto* right = place<Tavrok>(Tavrok::SCENE_PATH, {212, 124});
    spawn({100, FLOOR_Y})->set_show_debug_ui(false);
    run_frames(20);
    girder->start();
    // A third of its health shot away, so that the bar shows.
    shoot(*girder, 10);
    run_seconds(0.3);
    left->set_physics_process(false);
    right->set_physics_process(false);

    const engine::Canvas canvas = picture("grimshank_props");
    const Rgba8 rivet{0xff, 0xcd, 0x75, 255};
    const Rgba8 spike_edge{0xf4, 0xf4, 0xf4, 255};
    const Rgba8 eye{0xb1, 0x3e, 0x53, 255};
    const Rgba8 knob{0xb1, 0x3e, 0x53, 255};
    const Rgba8 shell{0x33, 0x3c, 0x57, 255};
    const int gx = static_cast<int>(girder->global_position().x);
    const int gy = static_cast<int>(girder->global_position().y);
    const int beam_rivets = count(canvas, {gx - 48, gy - 9, 96, 9}, rivet);
    EXPECT_GT(beam_rivets, 20) << "the girder's riveted beam";
    EXPECT_GT(count(canvas, {gx - 48, gy, 96, 7}, spike_edge), 20) << "its spikes under the beam";
    EXPECT_GT(count(canvas, {gx - 14, gy - 18, 28, 4}, rivet), 0) << "its health bar's fill above it";
    EXPECT_GT(count(canvas, {8, static_cast<int>(FLOOR_Y) - 48, 14, 16}, knob), 0) << "the lever's knob";
    EXPECT_GT(count(canvas, {144, static_cast<int>(FLOOR_Y) - 10, 12, 12}, shell), 10) << "the bomb's shell";
    for (const Tavrok* robot : {left, right}) {
        const Vec2 at = robot->global_position();
        EXPECT_GT(count(canvas, {static_cast<int>(at.x) - 9, static_cast<int>(at.y) - 8, 18, 16}, eye), 0)
            << "a robot's eye at " << at.x;
    }

    // The girder bursts, a second bomb goes off and a robot is shot down: the pieces fly over
    // everything, the blasts are drawn in the fire's colours.
    shoot(*girder, 20);
    ASSERT_TRUE(girder->is_destroyed());
    bomb->explode();
    right->take_damage(4, {});
    run_seconds(0.2);
    const engine::Canvas burst = picture("grimshank_props_burst");
    EXPECT_LT(count(burst, {gx - 48, gy - 9, 96, 9}, rivet), beam_rivets / 4) << "the beam is gone, a few pieces aside";
    const Rgba8 fire{0xef, 0x7d, 0x57, 255};
    EXPECT_GT(count(burst, {178, static_cast<int>(FLOOR_Y) - 26, 44, 44}, fire), 20) << "the bomb's blast";
    const Rgba8 steel{0x94, 0xb0, 0xc2, 255};
    EXPECT_GT(count(burst, {0, 0, 256, 150}, fire) + count(burst, {0, 0, 256, 150}, steel), 40)
        << "pieces of the girder in the air";
}

}  // namespace
}  // namespace game::testing
