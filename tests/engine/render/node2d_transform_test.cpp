// Kept global transforms: whatever moves, joins or leaves, every read equals the product of the
// local transforms up the chain of canvas items, worked out afresh.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/node2d.h"

namespace engine {
namespace {

// The global transform of `item` without any kept state: a plain canvas item passes its
// parent's on, a canvas item under a plain node starts from the world origin.
Transform2D uncached_global(const Node* node) {
    const auto* item = dynamic_cast<const CanvasItem*>(node);
    if (!item) return Transform2D();
    const Node* parent = node->get_parent();
    const Transform2D above = dynamic_cast<const CanvasItem*>(parent) ? uncached_global(parent) : Transform2D();
    const auto* n2d = dynamic_cast<const Node2D*>(node);
    return n2d ? above * n2d->transform() : above;
}

TEST(Node2DTransform, KeptTransformsMatchTheUncachedProductThroughMovesAndReparenting) {
    SceneTree tree;
    // Node2Ds under Node2Ds, under a plain canvas item and under a plain node.
    std::vector<Node*> nodes{tree.root()};
    std::vector<Node2D*> movable;
    std::mt19937 rng(18);
    const auto pick = [&rng](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(rng); };
    for (int i = 0; i < 40; ++i) {
        Node* parent = nodes[pick(nodes.size())];
        Node* made = nullptr;
        switch (i % 5) {
            case 3:
                made = parent->create_child<CanvasItem>();
                break;
            case 4:
                made = parent->create_child<Node>();
                break;
            default: {
                auto* n2d = parent->create_child<Node2D>();
                movable.push_back(n2d);
                made = n2d;
            }
        }
        nodes.push_back(made);
    }
    tree.initialize();

    std::uniform_real_distribution<float> coordinate(-50, 50);
    for (int round = 0; round < 3000; ++round) {
        Node2D* node = movable[pick(movable.size())];
        switch (pick(6)) {
            case 0:
                node->set_position({coordinate(rng), coordinate(rng)});
                break;
            case 1:
                node->set_rotation(round % 3 == 0 ? 0.0f : coordinate(rng) / 10);
                break;
            case 2:
                node->set_scale({1 + coordinate(rng) / 100, 1});
                break;
            case 3: {
                // Under another node that is not inside its own subtree.
                Node* parent = nodes[pick(nodes.size())];
                if (parent != node && !node->is_ancestor_of(parent)) node->reparent(parent);
                break;
            }
            default:
                // Reads keep transforms, which later moves must mark stale.
                for (int reads = 0; reads < 3; ++reads) (void)movable[pick(movable.size())]->global_transform();
        }
        const Node2D* checked = movable[pick(movable.size())];
        ASSERT_EQ(checked->global_transform(), uncached_global(checked)) << "round " << round;
    }
    for (const Node2D* node : movable) EXPECT_EQ(node->global_transform(), uncached_global(node));
}

}  // namespace
}  // namespace engine
