#include <cstring>

#include "engine/physics/collision_solver.h"
#include "tests/engine/physics/physics_fixture.h"

namespace engine::test {
namespace {

bool same_bits(const Rect2& a, const Rect2& b) { return std::memcmp(&a, &b, sizeof(Rect2)) == 0; }

// The world keeps what it needs to move a shape without working it out anew (turned points,
// their bounds, which objects a parent's move reached). Whatever moved, the object's own node
// or a parent, by steps, turns, scales and far moves where the origin's rounding swallows a
// slant: each world shape must be what transforming its local shape anew gives, bit for bit.
class ShapeSyncTest : public PhysicsFixture {
protected:
    ShapeSyncTest() {
        carrier = tree.root()->create_child<Node2D>("Carrier");
        object = carrier->create_child<Area2D>("Object");
        auto add = [&](Shape2D shape, Vec2 position, real_t rotation) {
            auto* s = object->create_child<CollisionShape2D>("Shape", std::move(shape));
            s->set_position(position);
            s->set_rotation(rotation);
        };
        add(Shape2D::rectangle({8, 3}), {1.5f, -0.7f}, 0);
        add(Shape2D::rectangle({4, 4}), {-3.1f, 0.4f}, 3.14159265f);
        add(Shape2D::circle(2.5f), {0.3f, 2.9f}, 0);
        add(Shape2D::segment({-1, 0}, {2.5f, 0}), {0, -4}, 0);
        add(Shape2D::polygon({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}), {-7.3f, -2.2f}, 0.4f);
    }

    void expect_synced() {
        const Transform2D xform = object->global_transform();
        const auto& shapes = object->world_shapes();
        ASSERT_EQ(shapes.size(), 6u);  // the concave polygon is two pieces
        Rect2 all;
        for (size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& ws = shapes[i];
            const ConvexProxy expected = ws.local.transformed(xform);
            const ProxyBox box = proxy_box(expected);
            EXPECT_TRUE(ws.proxy.same_bits(expected));
            EXPECT_EQ(ws.box.is_box, box.is_box);
            EXPECT_TRUE(same_bits(ws.box.box, box.box));
            const Rect2 aabb = box.is_box ? box.box : expected.aabb();
            EXPECT_TRUE(same_bits(ws.aabb, aabb));
            all = i == 0 ? aabb : all.merge(aabb);
        }
        EXPECT_TRUE(same_bits(object->world_aabb(), all));
    }

    Node2D* carrier = nullptr;
    Area2D* object = nullptr;
};

TEST_F(ShapeSyncTest, WorldShapesMatchAFreshTransformThroughMovesTurnsAndParentMoves) {
    enum class Mover { OBJECT, CARRIER };
    struct Move {
        Mover who;
        Vec2 offset;
        real_t turn = 0;
        Vec2 scale{1, 1};
    };
    const Move moves[] = {
        {Mover::OBJECT, {0.37f, -1.9f}},
        {Mover::OBJECT, {1.0e5f + 0.3f, 0}},
        {Mover::OBJECT, {0, 0}, 3.14159265f},
        {Mover::OBJECT, {-2.2f, 0.1f}},
        {Mover::OBJECT, {-1.0e5f, 7.0e4f}},
        {Mover::CARRIER, {13.1f, 7.7f}},
        {Mover::CARRIER, {0, 0}, 0.3f},
        {Mover::OBJECT, {0.5f, 0.25f}},
        {Mover::CARRIER, {-6.6f, 1.3f}},
        {Mover::OBJECT, {0, 0}, 0, {2, 0.5f}},
        {Mover::OBJECT, {1.1f, -0.9f}},
        {Mover::CARRIER, {0, 0}, 0, {-1, 1}},
        {Mover::CARRIER, {3.3f, 0}},
        {Mover::OBJECT, {-0.01f, 0.02f}, -3.14159265f},
        {Mover::OBJECT, {0.7f, 0.7f}},
    };
    frames(1);
    expect_synced();
    int index = 0;
    for (const Move& m : moves) {
        SCOPED_TRACE(index++);
        Node2D* node = m.who == Mover::OBJECT ? static_cast<Node2D*>(object) : carrier;
        node->translate(m.offset);
        node->set_rotation(node->rotation() + m.turn);
        node->set_scale(node->scale() * m.scale);
        // A move of the object itself is applied by the next query; a parent's by the next step.
        if (m.who == Mover::OBJECT) {
            world->flush();
            expect_synced();
        }
        frames(1);
        expect_synced();
        // Still right after a step with no move at all.
        frames(1);
        expect_synced();
    }
}

}  // namespace
}  // namespace engine::test
