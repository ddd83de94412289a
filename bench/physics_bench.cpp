#include <benchmark/benchmark.h>

#include "demo/demo_classes.h"
#include "demo/rect_area_2d.h"
#include "demo/stand_in_box.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/math/random_number_generator.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/map_builder.h"

namespace {

using namespace engine;

// The physics test level with its stand-in hero (the one character body) and lift, plus 150 areas and
// 50 rigid boxes scattered over the rooms (fixed seed).
struct BenchLevel {
    explicit BenchLevel(bool can_sleep) {
        register_engine_classes();
        register_demo_classes();
        auto level = MapBuilder::build_level(MEKKANAUT_SOURCE_DIR "/assets", "physics_test_level");
        Node* root = level.get();
        RandomNumberGenerator rng(1234);
        for (int i = 0; i < 150; ++i) {
            auto area = std::make_unique<RectArea2D>("Area" + std::to_string(i));
            area->set_size({16, 16});
            area->set_position({static_cast<real_t>(rng.randf_range(24, 744)),
                                static_cast<real_t>(rng.randf_range(24, 200))});
            area->set_collision_layer(1u << 7);
            area->set_collision_mask((1u << 0) | (1u << 2));
            root->add_child(std::move(area));
        }
        for (int i = 0; i < 50; ++i) {
            auto body = std::make_unique<RigidBody2D>("Rigid" + std::to_string(i));
            body->create_child<CollisionShape2D>("Shape", Shape2D::rectangle({6, 6}));
            body->set_position({static_cast<real_t>(rng.randf_range(24, 744)),
                                static_cast<real_t>(rng.randf_range(24, 120))});
            body->set_collision_layer(1u << 2);
            body->set_collision_mask(1u | (1u << 2) | (1u << 4));
            body->bounce = 0.3f;
            body->can_sleep = can_sleep;
            body->set_linear_velocity({static_cast<real_t>(rng.randf_range(-80, 80)), 0});
            root->add_child(std::move(body));
        }
        tree.root()->add_child_node(std::move(level));
        tree.initialize();
    }
    SceneTree tree;
};

// One fixed step (nodes' physics callbacks, the world's step, one process pass) after the
// boxes have come to rest and fallen asleep.
void BM_PhysicsStepTestLevelSettled(benchmark::State& state) {
    BenchLevel level(true);
    for (int i = 0; i < 600; ++i) level.tree.step_frame();
    for (auto _ : state) level.tree.step_frame();
}
BENCHMARK(BM_PhysicsStepTestLevelSettled)->Unit(benchmark::kMicrosecond);

// The same with sleeping off: every box collides with the floor every step.
void BM_PhysicsStepTestLevelAllAwake(benchmark::State& state) {
    BenchLevel level(false);
    for (int i = 0; i < 600; ++i) level.tree.step_frame();
    for (auto _ : state) level.tree.step_frame();
}
BENCHMARK(BM_PhysicsStepTestLevelAllAwake)->Unit(benchmark::kMicrosecond);

// The first second after the boxes appear: all falling, bouncing and sliding.
void BM_PhysicsStepTestLevelFalling(benchmark::State& state) {
    auto level = std::make_unique<BenchLevel>(true);
    int steps = 0;
    for (auto _ : state) {
        if (steps == 60) {
            state.PauseTiming();
            level = std::make_unique<BenchLevel>(true);
            steps = 0;
            state.ResumeTiming();
        }
        level->tree.step_frame();
        ++steps;
    }
}
BENCHMARK(BM_PhysicsStepTestLevelFalling)->Unit(benchmark::kMicrosecond);

}  // namespace
