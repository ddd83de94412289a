/*
 * Drives a scene tree frame by frame and checks who runs, in what order and with which time step.
 * It covers pause and process modes, priorities, the accumulator that turns frame time into
 * physics steps, time scale, deferred calls, timers and physics servers. step_frame advances by
 * one sixtieth of a second with one physics step, while iteration takes a frame length and works
 * out the steps itself. One test makes random changes to the tree and compares every frame with a
 * plain walk written in the test.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

using SceneTreeTest = TreeFixture;

TEST_F(SceneTreeTest, PauseAgainstProcessModes) {
    // Each row pairs a parent's mode with a child's. A child with a mode of its own ignores the
    // parent, so ALWAYS runs under DISABLED, and INHERIT all the way up behaves like PAUSABLE.
    struct Case {
        ProcessMode parent_mode;
        ProcessMode mode;
        bool runs_unpaused;
        bool runs_paused;
    } cases[] = {
        {ProcessMode::INHERIT, ProcessMode::INHERIT, true, false},
        {ProcessMode::INHERIT, ProcessMode::PAUSABLE, true, false},
        {ProcessMode::INHERIT, ProcessMode::WHEN_PAUSED, false, true},
        {ProcessMode::INHERIT, ProcessMode::ALWAYS, true, true},
        {ProcessMode::INHERIT, ProcessMode::DISABLED, false, false},
        {ProcessMode::ALWAYS, ProcessMode::INHERIT, true, true},
        {ProcessMode::WHEN_PAUSED, ProcessMode::INHERIT, false, true},
        {ProcessMode::DISABLED, ProcessMode::INHERIT, false, false},
        {ProcessMode::DISABLED, ProcessMode::ALWAYS, true, true},
        {ProcessMode::ALWAYS, ProcessMode::PAUSABLE, true, false},
    };
    for (const auto& c : cases) {
        Node* parent = tree.root()->create_child<Node>("Parent");
        auto* node = parent->create_child<CountingNode>("Child");
        parent->set_process_mode(c.parent_mode);
        node->set_process_mode(c.mode);
        tree.set_paused(false);
        tree.step_frame();
        // The node is new in each round, so a count of 1 means that this one frame reached it.
        EXPECT_EQ(node->processed == 1, c.runs_unpaused) << int(c.parent_mode) << "/" << int(c.mode);
        EXPECT_EQ(node->physics == 1, c.runs_unpaused) << int(c.parent_mode) << "/" << int(c.mode);
        tree.set_paused(true);
        // The unpaused frame may already have counted, so the paused one is measured as a
        // difference.
        const int before = node->processed;
        tree.step_frame();
        EXPECT_EQ(node->processed > before, c.runs_paused) << int(c.parent_mode) << "/" << int(c.mode);
        tree.set_paused(false);
        // The returned owner is dropped here, which destroys parent and child and leaves the next
        // row an empty root.
        tree.root()->remove_child(parent);
    }
}

TEST_F(SceneTreeTest, ModeChangesReachInheritingDescendants) {
    Node* parent = tree.root()->create_child<Node>("Parent");
    auto* child = parent->create_child<CountingNode>("Child");
    tree.set_paused(true);
    tree.step_frame();
    EXPECT_EQ(child->processed, 0);
    // The child's own mode is untouched; it inherits, so a change on the parent during the pause
    // has to reach it by the next frame.
    parent->set_process_mode(ProcessMode::ALWAYS);
    tree.step_frame();
    EXPECT_EQ(child->processed, 1);
}

TEST_F(SceneTreeTest, PriorityThenTreeOrder) {
    Node* a = tree.root()->add_child(std::make_unique<RecordingNode>("A", log, true));
    a->add_child(std::make_unique<RecordingNode>("A1", log, true));
    Node* b = tree.root()->add_child(std::make_unique<RecordingNode>("B", log, true));
    b->set_process_priority(-1);
    tree.step_frame();
    std::vector<std::string> processed;
    for (const auto& line : log) {
        // The prefix "process " has 8 characters, so the rest is the node's name; physics and
        // lifecycle lines are left out.
        if (line.rfind("process ", 0) == 0) processed.push_back(line.substr(8));
    }
    // B has priority -1 and goes first; A and A1 share a priority and keep tree order, parent
    // before child.
    EXPECT_EQ(processed, (std::vector<std::string>{"B", "A", "A1"}));
}

// Sleeping nodes keep their place: switched off and on, or disabled with their subtree and
// enabled again, they run where the tree puts them, and not while off.
TEST_F(SceneTreeTest, NodesSwitchedOffAndOnKeepTheTreeOrder) {
    tree.root()->add_child(std::make_unique<RecordingNode>("A", log, true));
    Node* room = tree.root()->create_child<Node>("Room");
    Node* b = room->add_child(std::make_unique<RecordingNode>("B", log, true));
    tree.root()->add_child(std::make_unique<RecordingNode>("C", log, true));
    // Clears the log before the frame, so that lines from the changes made between calls cannot
    // mix with the result.
    auto processed_in_frame = [&] {
        log.clear();
        tree.step_frame();
        std::vector<std::string> names;
        for (const auto& line : log) {
            if (line.rfind("process ", 0) == 0) names.push_back(line.substr(8));
        }
        return names;
    };
    const std::vector<std::string> all{"A", "B", "C"};
    EXPECT_EQ(processed_in_frame(), all);
    b->set_process(false);
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "C"}));
    b->set_process(true);
    EXPECT_EQ(processed_in_frame(), all);
    room->set_process_mode(ProcessMode::DISABLED);
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "C"}));
    // Switching processing off and on inside a disabled room must not bring B back early: its own
    // switch and the room's mode both have to allow it.
    b->set_process(false);
    b->set_process(true);
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "C"}));
    // A node with a mode of its own keeps running in the disabled room, also one added later.
    Node* keeper = room->add_child(std::make_unique<RecordingNode>("D", log, true));
    keeper->set_process_mode(ProcessMode::ALWAYS);
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "D", "C"}));
    std::unique_ptr<Node> moved = room->remove_child(keeper);
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "C"}));
    room->add_child_node(std::move(moved));
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "D", "C"}));
    // B was left switched on, so lifting the room's mode is enough to bring it back, and in its
    // tree place before D, not at the end.
    room->set_process_mode(ProcessMode::INHERIT);
    EXPECT_EQ(processed_in_frame(), (std::vector<std::string>{"A", "B", "D", "C"}));
}

// The lists are kept up to date in place as nodes come and go, are moved, switched and
// disabled: after any mix of such changes each walk calls exactly the nodes that can run, by
// priority and then in tree order, as a walk of the whole tree would find them.
TEST_F(SceneTreeTest, ListsKeptInPlaceMatchAWalkOfTheTree) {
    // Holds each node now in the tree, with the root at index 0. Subtrees taken out move to the
    // detached list, which owns them, and their nodes are dropped here until they return.
    std::vector<Node*> nodes{tree.root()};
    std::vector<std::unique_ptr<Node>> detached;
    RandomNumberGenerator rng;
    // A fixed seed repeats the same changes in every run, so a failing round can be reproduced.
    rng.set_seed(18);
    // pick(1) spares the root, which must not be moved or removed. It would divide by zero with
    // the root alone, but the loop adds nodes while there are fewer than four.
    const auto pick = [&](size_t from = 0) { return nodes[from + rng.randi() % (nodes.size() - from)]; };
    // The reference result: a depth-first walk with its own stack, independent of the lists the
    // tree keeps. Children are pushed in reverse so that the first child is popped first.
    const auto expected = [&](bool physics) {
        std::vector<std::pair<int, std::string>> order;
        std::vector<Node*> stack{tree.root()};
        while (!stack.empty()) {
            Node* node = stack.back();
            stack.pop_back();
            const bool on = physics ? node->is_physics_processing() : node->is_processing();
            // Nodes made in this test have names starting with N; the check leaves out the root,
            // which writes no log lines.
            if (on && node->can_process() && node->name().front() == 'N') {
                order.emplace_back(physics ? node->physics_process_priority() : node->process_priority(), node->name());
            }
            const auto children = node->get_children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
        }
        // The sort must be stable, because nodes of equal priority have to stay in the tree order
        // of the walk.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> names;
        for (const auto& entry : order) names.push_back((physics ? "physics " : "process ") + entry.second);
        return names;
    };
    for (int round = 0; round < 300; ++round) {
        for (int change = 0; change < 4; ++change) {
            const uint32_t what = rng.randi() % 10;
            if (what <= 2 || nodes.size() < 4) {
                // The number is unique over the whole run, for example round 2, change 3 gives
                // N11. No move can then cause a name clash and a changed name, which would spoil
                // the comparison.
                auto* made = pick()->add_child(std::make_unique<RecordingNode>("N" + std::to_string(round * 4 + change), log, true));
                nodes.push_back(made);
            } else if (what == 3) {
                Node* node = pick(1);
                node->set_process_mode(rng.randi() % 3 == 0 ? ProcessMode::DISABLED : ProcessMode::INHERIT);
            } else if (what == 4) {
                Node* node = pick(1);
                node->set_process(!node->is_processing());
                node->set_physics_process(rng.randi() % 2 == 0);
            } else if (what == 5) {
                Node* node = pick(1);
                if (node->get_parent()) node->get_parent()->move_child(node, static_cast<int>(rng.randi() % 3) - 1);
            } else if (what == 6) {
                Node* node = pick(1);
                Node* parent = pick();
                // Moving a node below itself or its own descendant would form a cycle, so such
                // picks are passed over.
                if (parent != node && !node->is_ancestor_of(parent)) node->reparent(parent);
            } else if (what == 7) {
                // Out of the tree, and later back in.
                Node* node = pick(1);
                // Descendants leave together with the node; otherwise a later pick could name one
                // outside the tree.
                std::erase_if(nodes, [&](Node* n) { return n == node || node->is_ancestor_of(n); });
                detached.push_back(node->get_parent()->remove_child(node));
            } else if (what == 8 && !detached.empty()) {
                Node* back = pick()->add_child(std::move(detached.back()));
                detached.pop_back();
                // The subtree comes back as a whole, so all its nodes must be entered again. Their
                // order in the list does not matter, as it is only picked from at random.
                std::vector<Node*> stack{back};
                while (!stack.empty()) {
                    Node* n = stack.back();
                    stack.pop_back();
                    nodes.push_back(n);
                    for (Node* c : n->get_children()) stack.push_back(c);
                }
            } else if (what == 9 && rng.randi() % 4 == 0) {
                pick(1)->set_process_priority(static_cast<int>(rng.randi() % 3) - 1);
            }
        }
        // A frame runs its physics pass first, so the physics lines are put before the process
        // lines.
        std::vector<std::string> wanted = expected(true);
        const std::vector<std::string> process = expected(false);
        wanted.insert(wanted.end(), process.begin(), process.end());
        log.clear();
        tree.step_frame();
        std::vector<std::string> ran;
        for (const auto& line : log) {
            if (line.rfind("process ", 0) == 0 || line.rfind("physics ", 0) == 0) ran.push_back(line);
        }
        // Stops at the first round that differs, since later rounds would build on the same wrong
        // state.
        ASSERT_EQ(ran, wanted) << "round " << round;
    }
}

TEST_F(SceneTreeTest, PhysicsAccumulatorStepsAndCapsCatchUp) {
    auto* n = tree.root()->create_child<CountingNode>("N");
    struct Case {
        double frame_sec;
        int expected_steps;
    } cases[] = {{1.0 / 60, 1}, {1.0 / 30, 2}, {1.0 / 120, 0}, {1.0 / 120, 1}, {1.0, 8}};
    // However many steps a frame has, they and its processing see the frame's number.
    std::vector<uint64_t> numbers_seen;
    tree.physics_frame.connect([&] { numbers_seen.push_back(tree.frame_number()); });
    tree.process_frame.connect([&] { numbers_seen.push_back(tree.frame_number()); });
    for (const auto& c : cases) {
        const int before = n->physics;
        // The number goes up once per iteration, before its first step, so every handler should
        // see this value.
        const uint64_t number = tree.frame_number() + 1;
        numbers_seen.clear();
        tree.iteration(c.frame_sec);
        EXPECT_EQ(n->physics - before, c.expected_steps) << c.frame_sec;
        // One entry for each physics step and one for the process pass; a frame without steps
        // still has that last one.
        EXPECT_EQ(numbers_seen, std::vector<uint64_t>(static_cast<size_t>(c.expected_steps) + 1, number)) << c.frame_sec;
    }
    // The dropped backlog does not come back as a burst.
    const int before = n->physics;
    tree.iteration(1.0 / 60);
    // Without dropping, the 52 steps above the cap would still be owed. The limit of 2 allows the
    // due step and one more from a remainder.
    EXPECT_LE(n->physics - before, 2);
}

TEST_F(SceneTreeTest, MeasuresFramesPerSecondOverWholeSeconds) {
    EXPECT_EQ(tree.frames_per_second(), 0.0);
    // Two seconds of frames at 1/30 each, enough to complete a measured second; before that the
    // rate reads 0.
    for (int i = 0; i < 60; ++i) tree.iteration(1.0 / 30);
    EXPECT_NEAR(tree.frames_per_second(), 30.0, 1e-6);
}

TEST_F(SceneTreeTest, TimeScaleScalesDeltas) {
    auto* n = tree.root()->create_child<CountingNode>("N");
    tree.set_time_scale(0.25);
    tree.step_frame();
    // Scaling shrinks the delta that nodes receive, not the number of steps, which stays at one
    // for this frame.
    EXPECT_DOUBLE_EQ(n->last_delta, 0.25 / 60);
    EXPECT_EQ(n->physics, 1);
    ScopedLogCapture capture;
    // A negative scale is refused with one warning and the old value stays.
    tree.set_time_scale(-1);
    EXPECT_DOUBLE_EQ(tree.time_scale(), 0.25);
    EXPECT_EQ(capture.warnings().size(), 1u);
}

TEST_F(SceneTreeTest, DeferredCallsRunInOrderAtFrameEnd) {
    std::vector<int> order;
    tree.call_deferred([&] {
        order.push_back(1);
        // A call queued while the queue is being emptied still runs in the same frame, behind
        // those already waiting, so 3 follows 2.
        tree.call_deferred([&] { order.push_back(3); });
    });
    tree.call_deferred([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    tree.step_frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    Node* n = tree.root()->create_child<Node>("N");
    bool ran = false;
    // A call deferred through a node is bound to that node's life; destroying the node before the
    // frame ends cancels it.
    n->call_deferred([&] { ran = true; });
    tree.root()->remove_child(n).reset();
    tree.step_frame();
    EXPECT_FALSE(ran);
}

TEST_F(SceneTreeTest, TimersAgainstPauseAndTimeScale) {
    struct Case {
        bool process_always;
        bool ignore_time_scale;
        bool paused;
        double time_scale;
        int expected_frame;  // frame the 1 s timer fires in, or -1 for never (within 300)
    } cases[] = {
        {false, false, false, 1.0, 60},  {false, false, true, 1.0, -1},
        {true, false, true, 1.0, 60},    {false, false, false, 0.25, 240},
        {false, true, false, 0.25, 60},  {true, true, true, 0.25, 60},
    };
    for (const auto& c : cases) {
        // A fresh tree per row starts the frame count at zero and keeps pause and scale from
        // leaking into the next row.
        SceneTree t;
        t.initialize();
        t.set_paused(c.paused);
        t.set_time_scale(c.time_scale);
        auto timer = t.create_timer(1.0, c.process_always, c.ignore_time_scale);
        int fired_at = -1;
        timer->timeout.connect([&] { fired_at = static_cast<int>(t.process_frames()); });
        // One second takes 60 frames, or 240 at a scale of 0.25, so 300 frames are enough to tell
        // a slowed timer from one that never fires.
        for (int i = 0; i < 300 && fired_at < 0; ++i) t.step_frame();
        EXPECT_EQ(fired_at, c.expected_frame)
            << c.process_always << c.ignore_time_scale << c.paused << c.time_scale;
    }
}

TEST_F(SceneTreeTest, WatchdogTimerFiresAtTwelveSecondsOfRealFrames) {
    tree.set_paused(true);
    tree.set_time_scale(0.25);
    // With both flags set, neither the pause nor the slow scale delays it: 12 seconds at 60 frames
    // each fire in frame 720. Running on to 800 shows that it fires only once.
    auto watchdog = tree.create_timer(12.0, true, true);
    int fired = 0;
    uint64_t frame = 0;
    watchdog->timeout.connect([&] {
        ++fired;
        frame = tree.process_frames();
    });
    frames(800);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(frame, 720u);
}

TEST_F(SceneTreeTest, QuitAndServers) {
    std::vector<double> server_steps;
    // The server is called once per physics step, so two frames give two entries; the id returned
    // here is what removes it, and the third frame adds none.
    int id = tree.add_physics_server([&](double dt) { server_steps.push_back(dt); });
    frames(2);
    tree.remove_physics_server(id);
    frames(1);
    EXPECT_EQ(server_steps.size(), 2u);
    // The request and its exit code are only recorded; the call returns, and whoever runs the loop
    // has to ask for them.
    tree.quit(3);
    EXPECT_TRUE(tree.quit_requested());
    EXPECT_EQ(tree.exit_code(), 3);
}

}  // namespace
}  // namespace engine::test
