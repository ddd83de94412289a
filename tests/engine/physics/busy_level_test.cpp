/*
 * Runs a crowded physics level for 600 steps while a script keyed to the step number disturbs it,
 * and checks the result in two ways. One test compares each area's overlap lists with a fresh
 * shape query after each step. The other folds box states and signals into one running hash and
 * compares two runs with each other and with a stored figure. Scripted changes go in before the
 * frame is stepped, and box states are hashed after it, so signals raised during the frame enter
 * the hash first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "demo/demo_classes.h"
#include "demo/rect_area_2d.h"
#include "engine/core/scene_tree.h"
#include "engine/engine_classes.h"
#include "engine/math/random_number_generator.h"
#include "engine/physics/collision_shape_2d.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/physics/tile_map_collision_2d.h"
#include "engine/scene/map_builder.h"

namespace engine::test {
namespace {

// The physics test level crowded with areas and boxes, changed while it runs: areas move and switch
// monitoring and monitorability, boxes change layers, leave and arrive, tiles are carved
// out from under boxes. Every area signal and every box's state is hashed.
class BusyLevel {
public:
    // `level_` is a plain pointer into a level whose ownership moves to the tree root, so it stays
    // usable after the move. `add_box` needs it set. `solid_` is looked up last and may be null,
    // which is why the tile edits in `step` test it.
    BusyLevel() {
        register_engine_classes();
        register_demo_classes();
        auto level = MapBuilder::build_level(MEKKANAUT_SOURCE_DIR "/assets", "physics_test_level");
        level_ = level.get();
        // Areas and boxes draw from this one seeded generator in turn, so an added, removed or
        // reordered draw shifts the values that follow it and with them the stored hash.
        RandomNumberGenerator rng(99);
        for (int i = 0; i < 60; ++i) {
            auto* area = level_->create_child<RectArea2D>("Area" + std::to_string(i));
            area->set_size({static_cast<real_t>(rng.randf_range(8, 40)), static_cast<real_t>(rng.randf_range(8, 24))});
            area->set_position({static_cast<real_t>(rng.randf_range(24, 744)),
                                static_cast<real_t>(rng.randf_range(24, 200))});
            area->set_collision_layer(1u << 7);
            // Every third area also looks for the others.
            area->set_collision_mask(1u | (1u << 2) | (i % 3 == 0 ? 1u << 7 : 0u));
            // Connected before the tree is initialized, so no area signal from the first step is
            // missed.
            watch(area, i);
            areas_.push_back(area);
        }
        for (int i = 0; i < 30; ++i) add_box(rng);
        tree.root()->add_child_node(std::move(level));
        tree.initialize();
        solid_ = level_->get_node_or_null<TileMapCollision2D>("Solid");
    }

    // One step, with the scripted changes of step `i`.
    void step(int i) {
        if (i >= 100 && i % 10 == 0) areas_[1]->set_position(areas_[1]->position() + Vec2{6, 1});
        if (i == 150) areas_[2]->set_monitoring(false);
        if (i == 250) areas_[2]->set_monitoring(true);
        if (i == 180) areas_[3]->set_monitorable(false);
        // Bit 5 is in none of the masks set here, so from step 200 until 260 no area or other box
        // looks for this box, while its own mask still stands.
        if (i == 200) boxes_[4]->set_collision_layer(1u << 5);
        if (i == 260) boxes_[4]->set_collision_layer(1u << 2);
        if (i == 300 && solid_) {
            // Carve a pit under the floor around the fifth box.
            const Vec2i cell = solid_->world_to_cell(boxes_[5]->global_position() + Vec2{0, 8});
            for (int x = -2; x <= 2; ++x) solid_->set_cell(cell.x + x, cell.y, TileCollision::NONE);
        }
        if (i == 320 && solid_) {
            // Empty the cells under an area touching the tiles, fill one inside an empty area.
            for (RectArea2D* area : areas_) {
                // Only the first area found touching the tiles is treated, because the loop breaks
                // after it.
                if (!area->overlaps_body(solid_)) continue;
                const Rect2 box = area->world_aabb();
                const Vec2i lo = solid_->world_to_cell(box.position);
                const Vec2i hi = solid_->world_to_cell(box.end());
                for (int y = lo.y; y <= hi.y; ++y) {
                    // Both bounds are inclusive, so the cell holding the box's far corner is
                    // emptied too.
                    for (int x = lo.x; x <= hi.x; ++x) solid_->set_cell(x, y, TileCollision::NONE);
                }
                break;
            }
            for (RectArea2D* area : areas_) {
                if (area->has_overlapping_bodies() || area->has_overlapping_areas()) continue;
                const Vec2i cell = solid_->world_to_cell(area->world_aabb().center());
                solid_->set_cell(cell.x, cell.y, TileCollision::SOLID);
                break;
            }
        }
        if (i == 400) {
            boxes_[6]->queue_free();
            // The slot is nulled rather than erased: the hashing loop skips it, and later boxes
            // keep their indices.
            boxes_[6] = nullptr;
        }
        if (i == 450) {
            RandomNumberGenerator rng(7);
            // Slot 6 still counts, so the newcomer gets index 30: side 4 + 2 * (30 % 4) = 8,
            // bounce 0, friction 0.2 and no contact monitoring.
            add_box(rng);
        }
        if (i == 500) boxes_[7]->set_global_position(areas_[10]->global_position());
        tree.step_frame();
        for (RigidBody2D* box : boxes_) {
            if (!box) continue;
            mix(box->global_position().x);
            mix(box->global_position().y);
            mix(box->linear_velocity().x);
            mix(box->linear_velocity().y);
            mix(box->sleeping() ? 1.0f : 0.0f);
        }
    }

    SceneTree tree;
    std::vector<RectArea2D*> areas_;
    uint64_t hash = 14695981039346656037ull;
    int events = 0;

private:
    // Hashes the exact bits, not a rounded value, so the smallest drift changes the result.
    // Shifting takes the low byte first whatever the machine's byte order. The copy reads four
    // bytes, the size `real_t` must have here.
    void mix(real_t value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            hash ^= (bits >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    // Kind and index share one number: kind 3 on area 12 gives 3012. Indices must stay below 1000
    // to keep kinds apart. The other node enters by name, since its address could differ between
    // runs.
    void mix_event(int kind, int area, const Node* other) {
        ++events;
        mix(static_cast<real_t>(kind * 1000 + area));
        for (char c : other->name()) mix(static_cast<real_t>(c));
    }
    // The handlers capture `this`, so the level must stay at one address while signals can fire.
    void watch(Area2D* area, int i) {
        area->body_entered.connect(nullptr, [this, i](Node2D* n) { mix_event(1, i, n); });
        area->body_exited.connect(nullptr, [this, i](Node2D* n) { mix_event(2, i, n); });
        area->area_entered.connect(nullptr, [this, i](Area2D* n) { mix_event(3, i, n); });
        area->area_exited.connect(nullptr, [this, i](Area2D* n) { mix_event(4, i, n); });
    }
    // The index, taken from the list size, sets the name and the traits: box 7 gets side 10,
    // bounce 0.2 and friction 1.
    void add_box(RandomNumberGenerator& rng) {
        const int i = static_cast<int>(boxes_.size());
        auto body = std::make_unique<RigidBody2D>("Box" + std::to_string(i));
        // Boxes of several sizes, weights and bounces, so that pushes between them vary.
        const real_t side = static_cast<real_t>(4 + 2 * (i % 4));
        body->create_child<CollisionShape2D>("Shape", Shape2D::rectangle({side, side}));
        body->mass = static_cast<real_t>(rng.randf_range(0.5, 2));
        body->bounce = static_cast<real_t>(i % 3) * 0.2f;
        body->friction = i % 5 == 0 ? 0.2f : 1.0f;
        body->set_collision_layer(1u << 2);
        body->set_collision_mask(1u | (1u << 2) | (1u << 4));
        body->set_position({static_cast<real_t>(rng.randf_range(24, 744)),
                            static_cast<real_t>(rng.randf_range(24, 120))});
        body->set_linear_velocity({static_cast<real_t>(rng.randf_range(-80, 80)), 0});
        // Kinds 5 and 6 keep these boxes' own contact signals distinct from the area signals,
        // which use 1 to 4.
        if (i % 4 == 0) {
            body->contact_monitor = true;
            body->max_contacts_reported = 4;
            body->body_entered.connect(nullptr, [this, i](Node2D* n) { mix_event(5, i, n); });
            body->body_exited.connect(nullptr, [this, i](Node2D* n) { mix_event(6, i, n); });
        }
        // The raw pointer must be stored before the move on the next line empties `body`.
        boxes_.push_back(body.get());
        level_->add_child_node(std::move(body));
    }

    Node* level_ = nullptr;
    TileMapCollision2D* solid_ = nullptr;
    std::vector<RigidBody2D*> boxes_;
};

// What an area lists after a step is what a direct query of its shape finds at that moment.
void expect_lists_match_queries(PhysicsWorld2D& world, const std::vector<RectArea2D*>& areas, int step) {
    for (size_t a = 0; a < areas.size(); ++a) {
        RectArea2D* area = areas[a];
        std::vector<const Node*> expected;
        if (area->monitoring()) {
            for (const auto& ws : area->world_shapes()) {
                PhysicsWorld2D::ShapeQuery query;
                // The points are already in world space, and only the first `count` of them are
                // used.
                query.shape = Shape2D::convex_polygon({ws.proxy.points.begin(), ws.proxy.points.begin() + ws.proxy.count});
                query.collision_mask = area->collision_mask();
                // Every third area has its own layer in its mask and could otherwise find itself.
                query.exclude = {area};
                query.collide_with_areas = true;
                for (const auto& hit : world.intersect_shape(query, 1000)) expected.push_back(hit.collider);
            }
        }
        std::sort(expected.begin(), expected.end());
        // Several shapes may hit the same collider. Only the expected side is deduplicated, so an
        // area listing a node twice fails.
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        std::vector<const Node*> listed;
        for (Node2D* n : area->get_overlapping_bodies()) listed.push_back(n);
        for (Area2D* n : area->get_overlapping_areas()) listed.push_back(n);
        std::sort(listed.begin(), listed.end());
        ASSERT_EQ(listed, expected) << "area " << a << " after step " << step;
    }
}

TEST(BusyLevelTest, AreaListsFollowEveryChange) {
    BusyLevel level;
    PhysicsWorld2D* world = PhysicsWorld2D::of(&level.tree);
    ASSERT_TRUE(world);
    for (int i = 0; i < 600; ++i) {
        level.step(i);
        expect_lists_match_queries(*world, level.areas_, i);
        if (HasFatalFailure()) return;
    }
    // Guards against an empty pass in which lists and queries agree because hardly anything
    // happened.
    EXPECT_GT(level.events, 50) << level.events;
}

// Each run builds a fresh level, so state left over from the first would show as a different
// second hash.
TEST(BusyLevelTest, RunsAreDeterministic) {
    auto run = [] {
        BusyLevel level;
        for (int i = 0; i < 600; ++i) level.step(i);
        return level.hash;
    };
    const uint64_t first = run();
    EXPECT_EQ(first, run());
    // Changes to the physics that move anything or change any signal show up here: update the
    // figure on purpose.
    EXPECT_EQ(first, 143190636372298396ull) << "hash " << first;
}

}  // namespace
}  // namespace engine::test
