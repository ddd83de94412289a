/*
 * Exercises nodes in a live tree: lifecycle callbacks, paths, sibling names, ordering, groups,
 * metadata and deletion. Recording nodes append a line to the fixture's log from each callback,
 * and the tests compare that log with the exact order wanted, clearing it first where earlier
 * steps would have left lines. Deletion tests hold weak references or raw pointers across a change
 * and advance the tree by one frame to let queued work happen.
 */
#include <set>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/weak_ref.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

class NodeTest : public TreeFixture {
protected:
    // root <- A <- (B <- D, C), built outside the tree.
    std::unique_ptr<Node> make_nested() {
        // The caller owns the whole subtree until add_child takes it over. Building it logs
        // nothing, since callbacks start only when it enters a tree; the raw pointer b stays valid
        // because a owns that node.
        auto a = std::make_unique<RecordingNode>("A", log);
        auto* b = a->create_child<RecordingNode>("B", log);
        b->create_child<RecordingNode>("D", log);
        a->create_child<RecordingNode>("C", log);
        return a;
    }
};

TEST_F(NodeTest, NestedLifecycleOrder) {
    Node* a = tree.root()->add_child(make_nested());
    // Entering runs from parent to child, readiness from child to parent: D before B, then C, and
    // A last, so a node can rely on its children in its ready callback.
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "enter B", "enter D", "enter C",
                                             "ready D", "ready B", "ready C", "ready A"}));
    log.clear();
    auto detached = tree.root()->remove_child(a);
    // Exit is the exact reverse of the entering order A, B, D, C. The subtree stays whole, so
    // paths inside it still resolve afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit D", "exit B", "exit A"}));
    EXPECT_FALSE(detached->is_inside_tree());
    EXPECT_FALSE(detached->get_node("B/D")->is_inside_tree());
}

TEST_F(NodeTest, ReadyRunsOnceAcrossReparenting) {
    Node* a = tree.root()->add_child(make_nested());
    Node* b = a->get_node("B");
    Node* c = a->get_node("C");
    log.clear();
    b->reparent(c);
    // Moving a node takes it out of the tree and in again, but no ready line follows, because B
    // and D were made ready when they first entered.
    EXPECT_EQ(log, (std::vector<std::string>{"exit D", "exit B", "enter B", "enter D"}));
    EXPECT_EQ(b->get_parent(), c);
    EXPECT_EQ(b->get_path(), "/root/A/C/B");
    EXPECT_EQ(a->get_node_or_null("C/B/D"), b->get_child(0));
    EXPECT_EQ(a->get_child_count(), 1);
    // C was at index 1 and moved up when B left its place.
    EXPECT_EQ(c->get_index(), 0);
}

TEST_F(NodeTest, ChildrenAddedDuringReadyBecomeReadyAtOnce) {
    struct Spawner : RecordingNode {
        using RecordingNode::RecordingNode;
        std::vector<std::string>* out = nullptr;
        void _ready() override {
            RecordingNode::_ready();
            create_child<RecordingNode>("Late", *out);
        }
    };
    auto spawner = std::make_unique<Spawner>("S", log);
    // This must be set before add_child, which runs _ready at once and dereferences the pointer
    // there.
    spawner->out = &log;
    tree.root()->add_child(std::move(spawner));
    // S logs its own readiness before it creates the child, so both lines of Late come after it
    // and neither waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"enter S", "ready S", "enter Late", "ready Late"}));
}

TEST_F(NodeTest, NodePathsResolve) {
    Node* a = tree.root()->add_child(make_nested());
    Node* b = a->get_node("B");
    struct Case {
        Node* from;
        const char* path;
        const char* expected;  // name, or null when missing
    } cases[] = {
        {a, "B/D", "D"},       {b, "../C", "C"},     {b, ".", "B"},        {b, "D/..", "B"},
        {b, "/root/A/C", "C"}, {a, "/A/B", nullptr}, {a, "B/X", nullptr}, {a, "", nullptr},
    };
    // An absolute path has to begin with the root's own name, so "/A/B" finds nothing although the
    // node exists. An empty path also gives null and not the starting node; "." is the way to name
    // that.
    for (const auto& c : cases) {
        Node* found = c.from->get_node_or_null(c.path);
        if (c.expected) {
            ASSERT_NE(found, nullptr) << c.path;
            EXPECT_EQ(found->name(), c.expected) << c.path;
        } else {
            EXPECT_EQ(found, nullptr) << c.path;
        }
    }
    ScopedLogCapture capture;
    EXPECT_EQ(a->get_node("Nope"), nullptr);
    EXPECT_TRUE(capture.has_warning("Nope"));
    // The pattern takes the first match in tree order, B before C. The search also goes below
    // direct children, which is how "D*" finds a grandchild, and the count of 3 leaves out the
    // starting node.
    EXPECT_EQ(a->find_child("?"), a->get_node("B"));
    EXPECT_EQ(a->find_child("D*"), a->get_node("B/D"));
    EXPECT_EQ(a->find_children("*", true).size(), 3u);
}

TEST_F(NodeTest, SiblingNamesStayUnique) {
    Node* parent = tree.root()->create_child<Node>("P");
    Node* first = parent->create_child<Node>("Item");
    Node* second = parent->create_child<Node>("Item");
    Node* third = parent->create_child<Node>("Item");
    EXPECT_EQ(first->name(), "Item");
    EXPECT_NE(second->name(), "Item");
    EXPECT_NE(third->name(), second->name());
    EXPECT_EQ(parent->get_node_or_null(third->name()), third);
    // Asking for a sibling's name is no error; the renamed node gets a different name and the
    // holder keeps its own.
    second->set_name("Item");
    EXPECT_NE(second->name(), "Item");
}

TEST_F(NodeTest, SiblingNamesStayUniqueAmongManyChildrenRenamedAndRemoved) {
    Node* parent = tree.root()->create_child<Node>("P");
    std::vector<Node*> items;
    for (int i = 0; i < 200; ++i) items.push_back(parent->create_child<Node>("Item"));
    std::set<std::string> names;
    for (Node* n : items) names.insert(n->name());
    EXPECT_EQ(names.size(), items.size());
    // A renamed child frees its old name and takes the new one.
    const std::string freed = items[150]->name();
    items[150]->set_name("Renamed");
    EXPECT_EQ(items[150]->name(), "Renamed");
    EXPECT_EQ(parent->create_child<Node>(freed)->name(), freed);
    EXPECT_NE(parent->create_child<Node>("Renamed")->name(), "Renamed");
    // A node's present name must not count as a clash with itself, so setting it again changes
    // nothing.
    items[150]->set_name("Renamed");
    EXPECT_EQ(items[150]->name(), "Renamed");
    // A removed child's name is free again.
    const std::string removed = items[10]->name();
    // Holding the removed node alive shows that its name is freed by leaving the parent, not by
    // being destroyed.
    auto owned = parent->remove_child(items[10]);
    EXPECT_EQ(parent->create_child<Node>(removed)->name(), removed);
    EXPECT_NE(parent->create_child<Node>(items[20]->name())->name(), items[20]->name());
}

TEST_F(NodeTest, MoveChildChangesOrderAndProcessing) {
    Node* parent = tree.root()->create_child<Node>("P");
    parent->add_child(std::make_unique<RecordingNode>("X", log, true));
    parent->add_child(std::make_unique<RecordingNode>("Y", log, true));
    parent->move_child(parent->get_node("Y"), 0);
    log.clear();
    tree.step_frame();
    // Each frame finishes the physics pass over all nodes before the process pass begins, and both
    // follow the child order.
    EXPECT_EQ(log, (std::vector<std::string>{"physics Y", "physics X", "process Y", "process X"}));
    EXPECT_EQ(parent->get_child(-1)->name(), "X");
}

TEST_F(NodeTest, QueueFreeWaitsForFrameEndAndTakesTheSubtree) {
    Node* a = tree.root()->add_child(make_nested());
    WeakRef<Node> weak_a(a);
    WeakRef<Node> weak_d(a->get_node("B/D"));
    a->queue_free();
    // A second request for the same node must not lead to a second deletion.
    a->queue_free();
    EXPECT_TRUE(weak_a);
    EXPECT_TRUE(a->is_queued_for_deletion());
    tree.step_frame();
    EXPECT_FALSE(weak_a);
    EXPECT_FALSE(weak_d);
    EXPECT_EQ(tree.root()->get_child_count(), 0);
}

TEST_F(NodeTest, FreeingInsideItsOwnSignalHandler) {
    struct Emitter : Node {
        using Node::Node;
        Signal<int> fired;
    };
    // Deferred free: later handlers still run this emission.
    auto* e = tree.root()->create_child<Emitter>("E");
    // The weak reference is needed because e itself dangles once the frame has ended.
    WeakRef<Node> weak(e);
    std::vector<int> calls;
    e->fired.connect(e, [&, e](int v) {
        calls.push_back(v);
        e->queue_free();
    });
    e->fired.connect(nullptr, [&](int v) { calls.push_back(v * 10); });
    e->fired.emit(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10}));
    tree.step_frame();
    EXPECT_FALSE(weak);

    // Immediate destruction from inside the handler: the signal itself dies mid-emission.
    auto* f = tree.root()->create_child<Emitter>("F");
    int after = 0;
    // The pointer is captured by value, and the handler does nothing after the reset, since the
    // node, its signal and this connection are gone by then. The emission has to notice that and
    // stop, so the second handler is not called.
    f->fired.connect(nullptr, [&, f](int) { tree.root()->remove_child(f).reset(); });
    f->fired.connect(nullptr, [&](int) { ++after; });
    f->fired.emit(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(tree.root()->get_child_count(), 0);
}

TEST_F(NodeTest, FreeingInsideAGroupCall) {
    std::vector<Node*> enemies;
    for (int i = 0; i < 4; ++i) {
        Node* n = tree.root()->create_child<Node>("Enemy");
        n->add_to_group("enemy");
        enemies.push_back(n);
    }
    std::vector<std::string> visited;
    // The walk must cope with members lost on the way. Of the four, the third is destroyed during
    // the first call and skipped, while the fourth is only queued and still visited, which makes
    // three visits. After the frame ends only the first two are left.
    tree.call_group("enemy", [&](Node& n) {
        visited.push_back(n.name());
        if (&n == enemies[0]) {
            // Destroy a later member at once and queue another.
            tree.root()->remove_child(enemies[2]).reset();
            enemies[3]->queue_free();
        }
    });
    EXPECT_EQ(visited.size(), 3u);
    EXPECT_EQ(visited[0], enemies[0]->name());
    EXPECT_EQ(visited[1], enemies[1]->name());
    tree.step_frame();
    EXPECT_EQ(tree.get_nodes_in_group("enemy").size(), 2u);
}

TEST_F(NodeTest, GroupsFollowTreeMembershipAndOrder) {
    Node* a = tree.root()->create_child<Node>("A");
    Node* b = tree.root()->create_child<Node>("B");
    Node* a_child = a->create_child<Node>("AC");
    b->add_to_group("g");
    a_child->add_to_group("g");
    a->add_to_group("g");
    // Nodes joined in the order b, a_child, a, but the list follows the tree.
    EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{a, a_child, b}));
    auto detached = tree.root()->remove_child(a);
    EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{b}));
    // The node remembers its groups outside the tree, so adding it back lists it again without
    // another add_to_group. It returns as the last child of the root, hence behind b.
    EXPECT_TRUE(detached->is_in_group("g"));
    tree.root()->add_child(std::move(detached));
    EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{b, a, a_child}));
    b->remove_from_group("g");
    EXPECT_FALSE(b->is_in_group("g"));
    EXPECT_EQ(tree.get_first_node_in_group("g"), a);
}

TEST_F(NodeTest, MetadataTags) {
    Node* n = tree.root()->create_child<Node>("N");
    n->set_meta("player_root", true);
    n->set_meta("weapon_type", 3);
    n->set_meta("weapon_type", 4);
    EXPECT_TRUE(n->has_meta("player_root"));
    EXPECT_EQ(n->get_meta("weapon_type").as_int(), 4);
    // A missing key yields the caller's default.
    EXPECT_EQ(n->get_meta("missing", "fallback").as_string(), "fallback");
    n->remove_meta("player_root");
    EXPECT_FALSE(n->has_meta("player_root"));
    EXPECT_EQ(n->get_meta_list(), (std::vector<std::string>{"weapon_type"}));
}

TEST_F(NodeTest, ProcessingIsOnOnlyForOverriddenCallbacks) {
    auto* plain = tree.root()->create_child<Node>("Plain");
    auto* counting = tree.root()->create_child<CountingNode>("Counting");
    frames(3);
    EXPECT_FALSE(plain->is_processing());
    EXPECT_FALSE(plain->is_physics_processing());
    EXPECT_EQ(counting->processed, 3);
    EXPECT_EQ(counting->physics, 3);
    counting->set_process(false);
    frames(2);
    // Switching off one callback leaves the other running: process stays at 3 while physics goes
    // from 3 to 5.
    EXPECT_EQ(counting->processed, 3);
    EXPECT_EQ(counting->physics, 5);
}

TEST_F(NodeTest, RejectsCyclesAndForeignChildren) {
    ScopedLogCapture capture;
    Node* a = tree.root()->create_child<Node>("A");
    // The root is not a child of a, so nothing is removed and the result is null.
    EXPECT_EQ(a->remove_child(tree.root()), nullptr);
    a->reparent(a);
    // This would hang the root below its own child and cut the pair off as a ring; both this and
    // the self-parenting above must leave the tree as it was.
    tree.root()->reparent(a);
    EXPECT_EQ(a->get_parent(), tree.root());
    EXPECT_GE(capture.warnings().size() + capture.errors().size(), 2u);
}

}  // namespace
}  // namespace engine::test
