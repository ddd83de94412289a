/*
 * Runs coroutines as tasks owned by a node and checks when they resume, what an await hands back
 * and when their frames are destroyed. Emitting a signal resumes a waiting task at once, inside
 * emit, while waits for frames, timers and tweens need the tree to step. The script lambdas are
 * kept in locals because a coroutine reaches its captures through the lambda object, which must
 * outlive the running task.
 */
#include <gtest/gtest.h>

#include "engine/core/task.h"
#include "engine/core/tween.h"
#include "tree_fixture.h"

namespace engine::test {
namespace {

// One signal for each shape of await result: nothing for no arguments, the plain value for one,
// and a group to unpack for two.
struct Emitter : Node {
    using Node::Node;
    Signal<> poked;
    Signal<int> value;
    Signal<int, std::string> pair;
};

using TaskTest = TreeFixture;

TEST_F(TaskTest, AwaitsSignalsAndReceivesTheirArguments) {
    auto* e = tree.root()->create_child<Emitter>("E");
    std::vector<std::string> steps;
    auto script = [&]() -> Task {
        steps.push_back("start");
        co_await wait(e->poked);
        int v = co_await wait(e->value);
        steps.push_back("value " + std::to_string(v));
        auto [n, text] = co_await wait(e->pair);
        steps.push_back("pair " + std::to_string(n) + text);
    };
    // run_task runs the script up to its first await, so "start" is there before any emission.
    e->run_task(script());
    EXPECT_EQ(steps, (std::vector<std::string>{"start"}));
    e->value.emit(5);  // not awaited yet
    e->poked.emit();
    // The task reached its wait on value only with the emission of poked. The earlier 5 was not
    // kept for it, so it receives 7.
    e->value.emit(7);
    e->pair.emit(3, "x");
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "value 7", "pair 3x"}));
    EXPECT_EQ(e->running_task_count(), 0u);
}

TEST_F(TaskTest, TaskOfAFreedOwnerIsNeverResumed) {
    auto* emitter = tree.root()->create_child<Emitter>("Emitter");
    Node* owner = tree.root()->create_child<Node>("Owner");
    bool resumed = false;
    bool destroyed_local = false;
    struct Flag {
        bool* flag;
        ~Flag() { *flag = true; }
    };
    auto script = [&]() -> Task {
        // The guard lives in the coroutine frame. With resumed still false, the body cannot have
        // run to its end, so a set flag proves the frame was destroyed while suspended.
        Flag guard{&destroyed_local};
        co_await wait(emitter->poked);
        resumed = true;
    };
    owner->run_task(script());
    owner->queue_free();
    tree.step_frame();
    EXPECT_TRUE(destroyed_local);  // the frame was destroyed with its owner
    // The emitter outlives the owner, so this emission would reach the task if its wait were still
    // connected.
    emitter->poked.emit();
    EXPECT_FALSE(resumed);
}

TEST_F(TaskTest, WaitsForFramesTimersAndTweens) {
    Node* owner = tree.root()->create_child<Node>("Owner");
    std::vector<std::pair<std::string, uint64_t>> marks;
    auto script = [&]() -> Task {
        co_await next_frame();
        marks.emplace_back("frame", tree.process_frames());
        co_await next_physics_frame();
        marks.emplace_back("physics", tree.physics_frames());
        co_await wait_seconds(0.5);
        marks.emplace_back("timer", tree.process_frames());
        auto tween = owner->create_tween();
        tween->tween_interval(0.25);
        co_await wait(tween->finished);
        marks.emplace_back("tween", tree.process_frames());
    };
    owner->run_task(script());
    frames(60);
    // Asserted, not just expected, because the lines below index into marks.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0], std::make_pair(std::string("frame"), uint64_t{1}));
    // The task resumes in frame 1 after that frame's physics step, so the next physics step is the
    // one of frame 2.
    EXPECT_EQ(marks[1], std::make_pair(std::string("physics"), uint64_t{2}));
    // Started in frame 2's physics step: 30 frames of 1/60 s later.
    EXPECT_EQ(marks[2], std::make_pair(std::string("timer"), uint64_t{31}));
    // 0.25 s is 15 steps of 1/60 s, with frame 31 itself as the first: 31 + 14 = 45.
    EXPECT_EQ(marks[3], std::make_pair(std::string("tween"), uint64_t{45}));
}

TEST_F(TaskTest, NestedTasksShareTheOwner) {
    auto* e = tree.root()->create_child<Emitter>("E");
    std::vector<int> order;
    auto inner = [&](int id) -> Task {
        co_await wait(e->poked);
        order.push_back(id);
    };
    auto outer = [&]() -> Task {
        co_await inner(1);
        co_await inner(2);
        order.push_back(3);
    };
    e->run_task(outer());
    e->poked.emit();
    // The first emission ends inner(1) and starts inner(2), which waits anew. This one ends
    // inner(2), and the outer task goes on to push 3 within the same emission.
    e->poked.emit();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    // Cancelling the owner's tasks stops the inner task as well.
    order.clear();
    e->run_task(outer());
    // The outer task is suspended inside inner(1) here. Emitting both before and after a step
    // checks that the inner wait stays dead at either point.
    e->cancel_tasks();
    e->poked.emit();
    tree.step_frame();
    e->poked.emit();
    EXPECT_TRUE(order.empty());
}

TEST_F(TaskTest, ATaskMayCancelItselfSafely) {
    auto* e = tree.root()->create_child<Emitter>("E");
    int after = 0;
    auto script = [&]() -> Task {
        co_await wait(e->poked);
        // Called from inside the task it cancels: destroying the coroutine frame at once would
        // free memory that the running code still uses.
        e->cancel_tasks();
        ++after;  // still runs: the frame is destroyed at the end of the frame
        co_await wait(e->poked);
        ++after;
    };
    e->run_task(script());
    e->poked.emit();
    tree.step_frame();
    e->poked.emit();
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace engine::test
